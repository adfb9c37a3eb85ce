#!/usr/bin/env bash
# The screen saver as a user meets it, on an X server of its own: the day's reading full screen,
# the pointer rule (8 pixels stay, 9 end), a second identical start, the start-up error line
# without a data pak, the preview inside a host window, the XScreenSaver hack ended by SIGTERM,
# the settings dialog ended by SIGTERM, and a web search from the movie whose followed link goes
# to the default browser.
# usage: saver_test.sh BUILD_DIR   (starts xvfb-run itself when no X server is given)
set -euo pipefail
if [ -z "${SAVER_TEST_UNDER_X:-}" ]; then
  exec env SAVER_TEST_UNDER_X=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
paktool=$build/tools/paktool/paktool
out=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$out/saverhost.log" ] && tail -20 "$out/saverhost.log" >&2
  [ -f "$out/saver.out" ] && cat "$out/saver.out" >&2
  exit 1
}
# wait_for SECONDS COMMAND...: true once the command succeeds, false after the time.
wait_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
running() { kill -0 "$1" 2>/dev/null; }
stopped() { ! running "$1"; }
# Bright pixels in a screenshot, in thousandths of the screen.
lit() { convert "$1" -colorspace Gray -threshold 12% -format '%[fx:int(mean*1000)]' info:; }
# shows_within SECONDS WINDOW FILE MIN MAX: true once a screenshot of the X window (root for the
# screen) has between MIN and MAX thousandths lit; the last one stays in FILE and its figure in
# $shown. A slow start (a sanitizer build) gets the time it needs, a fast one no more.
shows_within() {
  local tries=$(($1 * 4)) window=$2 file=$3
  for _ in $(seq "$tries"); do
    import -window "$window" "$file"
    shown=$(lit "$file")
    [ "$shown" -ge "$4" ] && [ "$shown" -le "$5" ] && return 0
    sleep 0.25
  done
  return 1
}
# The brightness (0 to 255) of one pixel of a screenshot.
brightness() { convert "$1" -colorspace Gray -format "%[fx:int(255*p{$2,$3})]" info:; }
# Whether a region (WxH+X+Y) of two screenshots differs.
region_changed() {
  local a b
  a=$(convert "$1" -crop "$3" +repage -format '%#' info:)
  b=$(convert "$2" -crop "$3" +repage -format '%#' info:)
  [ "$a" != "$b" ]
}

# Content: the demo's installation; the four-channel edition shows the horoscope movie alone on
# channel 0 and the picture, text and web modules on the other three.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
server=http://127.0.0.1:$port
"$source/scripts/private-install" "$build" "$out" "$server" > "$out/content.log" 2>&1 \
  || { cat "$out/content.log"; fail "installation"; }
python3 - "$out/work/data.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
data["ops"]["edition"] = 1
for record in data["records"]:
    if record["kind"] in ("regular", "interleaved") and record["name"] != "Daily Horoscope":
        record["channelMask"] = 14
json.dump(data, open(sys.argv[1], "w"))
PY
"$paktool" data "$out/content/index.pak" "$out/work/data.json" > /dev/null
mkdir -p "$out/cache"
export SAVERHOST_REGISTRY_DIR=$out/registry XDG_CACHE_HOME=$out/cache SAVERHOST_LOG_LEVELS=19
# Updates are the user's to start here: no transfer runs behind the show.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Starlight\\Daily Stars]\n"SyncMethod"=dword:00000001\n' \
  > "$out/manual.reg"
"$paktool" reg import "$out/manual.reg" > /dev/null
password() {  # 1: input ends the saver; 0: the user may work with the content
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"ScreenSaveUsePassword"=dword:%08x\n' "$1" \
    > "$out/password.reg"
  "$paktool" reg import "$out/password.reg" > /dev/null
}
impressions() {
  "$paktool" dump "$out/content/index.pak" | awk '/totalImpressions:/ {n += $2} END {print n + 0}'
}
runs() {  # the run count the saver stored
  local hex
  hex=$("$paktool" reg export 'HKEY_CURRENT_USER\Software\Starlight\Daily Stars' 2>/dev/null \
    | sed -n 's/^"S5"=dword:\([0-9a-f]*\).*/\1/p')
  echo $((16#${hex:-0}))
}
start_saver() {  # ARGS...: starts the saver, its pid in $saver
  (cd "$out" && exec ./saverhost "$@") > "$out/saver.out" 2>&1 &
  saver=$!
  pids+=("$saver")
}
# Waits for the saver to end and checks its exit code.
ended_with_0() {
  wait_for 15 stopped "$saver" || fail "$1: the saver did not end"
  local code=0
  wait "$saver" || code=$?
  [ "$code" = 0 ] || fail "$1: exit code $code"
}

echo "== /s shows the reading; 8 pixels stay, 9 end the saver"
password 1
before=$(impressions)
start_saver /s
wait_for 20 grep -qs 'SetVariable: vs_Reading=' "$out/saverhost.log" || fail "no reading was set"
shows_within 20 root "$out/reading.png" 21 1000 || fail "the screen stays dark ($shown)"
eval "$(xdotool getmouselocation --shell)"
xdotool mousemove $((X + 8)) $((Y + 8))
sleep 1
running "$saver" || fail "8 pixels ended the saver"
timeout 10 "$out/saverhost" /s || fail "a second /s did not end with 0"
running "$saver" || fail "the second /s ended the first"
xdotool mousemove $((X + 9)) $((Y + 8))
ended_with_0 "9 pixels"
[ "$(impressions)" -gt "$before" ] || fail "the play counts did not go up ($before)"
[ "$(runs)" = 1 ] || fail "the run count is $(runs)"

echo "== without a data pak the start-up error scrolls"
mv "$out/content/index.pak" "$out/index.pak.kept"
start_saver /s
sleep 3
import -window root "$out/error1.png"
sleep 1
import -window root "$out/error2.png"
changed=$(compare -metric AE "$out/error1.png" "$out/error2.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "the error line does not move"
kill -TERM "$saver"
ended_with_0 "error line"
mv "$out/index.pak.kept" "$out/content/index.pak"

# A host window of another program, as a preview pane or a screen-saver daemon has: a white Tk
# frame whose X11 id the helper prints; killing the helper destroys the window.
host_window() {
  rm -f "$out/host.out"
  # Debian's own Python: python3-tk installs tkinter for it, whatever python3 PATH finds first.
  /usr/bin/python3 -c 'import tkinter as t; r = t.Tk(); r.geometry("320x240+100+100")
f = t.Frame(r, width=320, height=240, bg="white"); f.pack(); r.update()
print(f.winfo_id(), flush=True); r.mainloop()' > "$out/host.out" 2>&1 &
  host_pid=$!
  pids+=("$host_pid")
  wait_for 10 grep -qs '^[0-9]' "$out/host.out" || fail "no host window"
  host=$(head -1 "$out/host.out")
}

echo "== /p ID paints the preview inside the host window and ends with it"
host_window
start_saver /p "$host"
# The host window is white; the preview is a night sky with a bright moon and title.
shows_within 20 "$host" "$out/preview.png" 6 499 || fail "no preview picture ($shown)"
ls "$out/cache/saverhost" > /dev/null || fail "no cache folder"
kill "$host_pid"
ended_with_0 "preview"

echo "== -window-id ID shows the movie in that window; SIGTERM stores the counters"
host_window
: > "$out/saverhost.log"
start_saver -window-id "$host"
wait_for 20 grep -qs 'SetVariable: vs_Reading=' "$out/saverhost.log" || fail "hack: no reading"
# Dark at first, then the movie: more than the white host's frame must be lit and not all of it.
shows_within 20 "$host" "$out/hack.png" 21 900 || fail "hack: the window shows no movie ($shown)"
kill -TERM "$saver"
ended_with_0 "hack"
[ "$(runs)" = 2 ] || fail "hack: the run count is $(runs)"
kill "$host_pid"

echo "== /c: a second /c leaves the dialog to the first; SIGTERM closes it as Cancel does"
start_saver /c
sleep 3
running "$saver" || fail "the settings dialog did not stay"
timeout 10 "$out/saverhost" /c || fail "a second /c did not end with 0"
running "$saver" || fail "the second /c ended the first"
kill -TERM "$saver"
ended_with_0 "settings"

echo "== the movie's search opens the panel; a followed link goes to the default browser"
# The content server answers the search; a default handler for web addresses records them.
python3 "$source/content/server/server.py" "$port" "$out/server" > "$out/server.log" 2>&1 &
pids+=($!)
mkdir -p "$out/xdg/data/applications" "$out/xdg/config"
cat > "$out/xdg/data/applications/recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=sh -c 'printf "%%s\\\\n" "\$1" >> $out/opened.txt' recorder %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
DESKTOP
printf '[Default Applications]\nx-scheme-handler/http=recorder.desktop\nx-scheme-handler/https=recorder.desktop\n' \
  > "$out/xdg/config/mimeapps.list"
export XDG_DATA_HOME=$out/xdg/data XDG_CONFIG_HOME=$out/xdg/config
password 0
: > "$out/saverhost.log"
start_saver /s
wait_for 30 grep -qs 'EventHandler_OnFirstFrame, channel=0' "$out/saverhost.log" \
  || fail "search: the movie did not show"
# "i" lets the user work with the movie; "/" goes to its search box.
xdotool key i
wait_for 10 grep -qs 'SetVariable: vs_Interactive=1' "$out/saverhost.log" \
  || fail "search: i did not hand the movie the keyboard"
sleep 0.5
xdotool key slash
sleep 0.5
xdotool type stars
xdotool key Return
wait_for 10 grep -qs 'GET /search.html?.*query=stars' "$out/server.log" || fail "no search request"
sleep 2
import -window root "$out/search1.png"
sleep 1
import -window root "$out/search2.png"
# On 1024 x 768 the panel covers (51, 51) to (972, 659): the white results page inside, the
# show outside.
for point in "56 120" "966 654"; do
  [ "$(brightness "$out/search1.png" $point)" -gt 200 ] || fail "no results page at $point"
done
for point in "46 200" "977 654"; do
  [ "$(brightness "$out/search1.png" $point)" -lt 200 ] || fail "the panel reaches $point"
done
# The horoscope movie is held behind the panel: its visible strip does not move.
region_changed "$out/search1.png" "$out/search2.png" 512x51+0+0 && fail "the movie plays on"
# Tab to the first link and follow it: the default browser gets it, the panel keeps the results.
xdotool key Tab
sleep 0.3
xdotool key Return
wait_for 10 grep -qs '^https://en.wikipedia.org/wiki/Constellation$' "$out/opened.txt" \
  || fail "the followed link did not reach the default browser"
# The close button along the panel's top resumes the movie where it was: not started anew.
readings=$(grep -c 'SetVariable: vs_Reading=' "$out/saverhost.log")
xdotool mousemove 512 61 click 1
sleep 2
import -window root "$out/closed1.png"
sleep 1
import -window root "$out/closed2.png"
[ "$(brightness "$out/closed1.png" 56 120)" -lt 200 ] || fail "the panel stays after close"
# The sky above the title moves again (the search box's caret would blink even when held).
region_changed "$out/closed1.png" "$out/closed2.png" 512x51+0+0 || fail "the movie did not resume"
[ "$(grep -c 'SetVariable: vs_Reading=' "$out/saverhost.log")" = "$readings" ] \
  || fail "the movie started again instead of resuming"
running "$saver" || fail "the saver ended during the search"
xdotool key Escape
ended_with_0 "search"

echo "OK"
