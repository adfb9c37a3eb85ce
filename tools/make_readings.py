#!/usr/bin/env python3
"""Makes the demo horoscope readings from phrase tables.

usage: make_readings.py PHRASES.json OUT_FOLDER

Writes one source file per month (OUT_FOLDER/01.txt ... 12.txt) with one
"MONTH/DAY SIGN TEXT" line for every day of the month (February 29 included) and every sign,
ready for `paktool horoscope`. The choice of phrases depends only on the month, day and sign,
so the same tables always give the same readings.
"""
import hashlib
import json
import os
import sys

DAYS_IN_MONTH = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def pick(table, *key):
    digest = hashlib.sha256("/".join(map(str, key)).encode()).digest()
    return table[int.from_bytes(digest[:4], "little") % len(table)]


def reading(tables, month, day, sign):
    name, trait = sign["name"], sign["trait"]
    opening = pick(tables["openings"], "opening", month, day, name)
    opening = opening.format(sign=name, trait=trait)
    parts = [
        opening[0].upper() + opening[1:],
        tables["seasons"][month - 1],
        pick(tables["advice"], "advice", month, day, name),
        pick(tables["people"], "people", month, day, name),
        pick(tables["closings"], "closing", month, day, name),
    ]
    return " ".join(parts)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    with open(argv[1], encoding="utf-8") as source:
        tables = json.load(source)
    if len(tables["signs"]) != 12 or len(tables["seasons"]) != 12:
        sys.exit(f"{argv[1]}: the tables need 12 signs and 12 seasons")
    os.makedirs(argv[2], exist_ok=True)
    for month in range(1, 13):
        lines = [f"# Demo readings for month {month}, made by make_readings.py"]
        for day in range(1, DAYS_IN_MONTH[month - 1] + 1):
            for sign in tables["signs"]:
                lines.append(f"{month}/{day} {sign['name']} {reading(tables, month, day, sign)}")
        with open(os.path.join(argv[2], f"{month:02}.txt"), "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
