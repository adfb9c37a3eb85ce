#!/usr/bin/env bash
# Builds the demo content and checks it: every module pak and the data pak are readable, the
# demo readings come back from the data file for every day of the year and every sign, the
# search settings point at the server, the pictures are real pictures and the help page has
# the topics the settings dialog asks for.
# usage: content_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
paktool=$build/tools/paktool/paktool
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$source/scripts/content" "$paktool" "$out" http://127.0.0.1:9999 > "$out/log" 2>&1 \
  || { cat "$out/log"; fail "scripts/content"; }

for pak in "$out"/content/*.pak "$out/server/vistle.syn"; do
  "$paktool" dump "$pak" > "$out/dump" || fail "$pak does not read"
  grep -qi "error\|cannot" "$out/dump" && fail "$pak: $(grep -i 'error\|cannot' "$out/dump")"
done
[ "$("$paktool" dump "$out/content/index.pak" | grep -c '^INDX')" = 9 ] || fail "index records"
"$paktool" get "$out/content/search.pak" FILE 1 | grep -qx 'Link=http://127.0.0.1:9999/search.html' \
  || fail "search settings address"

# The data file read by an independent reader of its layout, against the readable sources.
"$paktool" get "$out/content/horoscope.pak" FILE 1 -o "$out/horoscope.dat"
python3 - "$out/horoscope.dat" "$out/work/horoscope/readings" <<'PY' || fail "readings"
import glob, os, re, struct, sys
data = open(sys.argv[1], "rb").read()
assert struct.unpack_from("<i", data, 0)[0] == 29, "format mark"
signs = ["aries", "taurus", "gemini", "cancer", "leo", "virgo", "libra", "scorpio",
         "sagittarius", "capricorn", "aquarius", "pisces"]
count = 0
for path in sorted(glob.glob(os.path.join(sys.argv[2], "*.txt"))):
    for line in open(path, encoding="utf-8"):
        m = re.match(r"(\d+)/(\d+) (\w+) (.*)", line.rstrip("\n"))
        if not m:
            continue
        month, day, sign = int(m[1]), int(m[2]), signs.index(m[3].lower())
        offset, length = struct.unpack_from("<ii", data, 4 + ((month - 1) * 31 + day - 1) * 96 + sign * 8)
        text = data[offset:offset + length].split(b"\0")[0].decode("utf-8")
        assert text == m[4], f"{month}/{day} {m[3]}: {text!r}"
        count += 1
assert count == 366 * 12, count
PY

for picture in "$out"/work/*/*/*.jpg "$out"/work/*/*/*/*.jpg "$out"/work/branding/*.jpg "$out"/work/branding/*.bmp; do
  [ -e "$picture" ] || continue
  identify "$picture" > /dev/null 2>&1 || fail "$picture is not a picture"
done
for context in 2 4 5 6 9 13 9999; do
  grep -q "id=\"context-$context\"" "$out/content/help.html" || fail "help topic $context"
done
echo "content test: 1 passed, 0 failed"
