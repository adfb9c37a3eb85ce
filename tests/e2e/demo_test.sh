#!/usr/bin/env bash
# The README's demo on a machine without a display: it ends, prints its screenshots, the trace
# log holds today's reading for the demo reader's sign (Cancer), and every channel of the shown
# edition has something on screen.
# usage: demo_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(env -u DISPLAY "$source/scripts/demo" --build "$build" 2>&1) || { echo "$out"; fail "demo"; }
demo=$build/demo

mapfile -t shots < <(sed -n 's/^ *screenshot: //p' <<< "$out")
[ ${#shots[@]} -ge 1 ] || { echo "$out"; fail "no screenshot paths printed"; }
for shot in "${shots[@]}"; do [ -s "$shot" ] || fail "$shot is missing"; done

# The reading the movie got is the one the readable sources give for today and Cancer.
expected=$(sed -n "s|^$(date +%-m)/$(date +%-d) Cancer ||p" "$demo"/work/horoscope/readings/*.txt)
[ -n "$expected" ] || fail "no source reading for today"
grep -qF "SetVariable: vs_Reading=$expected." "$demo/saverhost.log" \
  || fail "the log lacks today's reading: $(grep 'vs_Reading=' "$demo/saverhost.log" | head -1)"
grep -qF "$expected" <<< "$out" || fail "the demo's report lacks the reading"

# Each channel of the edition the data pak shows, scaled from 800 x 600 to the screenshot as the
# saver scales it, has lit pixels (a screen is black where nothing plays).
python3 - "$demo/work/index.json" "${shots[0]}" <<'PY' || fail "a channel is black"
import json, subprocess, sys
manifest = json.load(open(sys.argv[1]))
shot = sys.argv[2]
width, height = map(int, subprocess.check_output(["identify", "-format", "%w %h", shot]).split())
edition = next(e for e in manifest["editions"] if e["edition"] == manifest["ops"]["edition"])
for channel in (c for c in edition["channels"] if c.get("enabled")):
    left, top, right, bottom = channel["rect"]
    if min(channel["rect"]) < 0:
        left, top, right, bottom = 0, 0, 800, 600
    box = (f"{width * (right - left) // 800}x{height * (bottom - top) // 600}"
           f"+{width * left // 800}+{height * top // 600}")
    lit = float(subprocess.check_output(
        ["convert", shot, "-crop", box, "+repage", "-colorspace", "Gray", "-threshold", "8%",
         "-format", "%[fx:mean]", "info:"]))
    print(f"channel {channel['channel']} at {box}: {lit:.1%} lit")
    assert lit > 0.05, f"channel {channel['channel']} is black"
PY
echo "demo test: 1 passed, 0 failed"
