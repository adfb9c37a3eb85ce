#!/usr/bin/env bash
# Installs into a temporary HOME, checks what the user gets, and uninstalls: HOME must be as it
# was, apart from the settings the user chose (and without them after --purge).
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME SAVERHOST_REGISTRY_DIR
fail() { echo "FAIL: $*" >&2; exit 1; }

# A HOME with a few things of the user's own, an XScreenSaver list among them.
mkdir -p "$home/.local/share/notes" "$home/.config"
echo "my notes" > "$home/.local/share/notes/todo.txt"
printf 'mode:\t\trandom\nprograms:\t\t\t\t\t\t\t      \\\n  "Qix"  qix -root  \\n\\\n\n' > "$home/.xscreensaver"
snapshot() {
  (cd "$home" && find . -printf '%y %m %p\n' | sort
   find . -type f -exec md5sum {} + | sort -k2)
}
trap 'rm -rf "$home" "$home.before" "$home.after"' EXIT

# A file of the user's own where the install would put one: refused, and nothing stays behind.
mkdir -p "$home/.local/bin"
echo "my own paktool" > "$home/.local/bin/paktool"
snapshot > "$home.before"
if "$source/scripts/install" --build-dir "$build" > /dev/null 2>&1; then fail "replaced a file"; fi
snapshot > "$home.after"
diff "$home.before" "$home.after" || fail "a failed install left HOME changed"
rm -r "$home/.local/bin"

snapshot > "$home.before"

"$source/scripts/install" --build-dir "$build" > "$home.log" 2>&1 || { cat "$home.log"; fail "install"; }
rm -f "$home.log"

# What the user gets.
export PATH=$home/.local/bin:$PATH
saver=$(command -v saverhost)
[ "$saver" = "$home/.local/bin/saverhost" ] || fail "saverhost on PATH is $saver"
paktool dump "$saver" | grep -q '"Daily Stars"' || fail "the installed saverhost is not branded"
for p in detacher paktool; do [ -x "$home/.local/bin/$p" ] || fail "$p not installed"; done
data=$home/.local/share/saverhost
for f in index.pak horoscope.pak horoscope-movie.pak menubar.pak search.pak searchlogo.pak \
         wintersky.pak thought.pak starfacts.pak interlude.pak help.html; do
  [ -s "$data/content/$f" ] || fail "content $f missing"
done
grep -qx "Exec=$home/.local/bin/saverhost /c" "$home/.local/share/applications/saverhost-settings.desktop" \
  || fail "desktop entry"
paktool reg export 'HKEY_LOCAL_MACHINE\Software\Starlight\Daily Stars' | \
  grep -qF "\"OpsFile\"=\"$data/content/index.pak\"" || fail "installation values"
grep -qF "\"Daily Stars\" $home/.local/bin/saverhost -root" "$home/.xscreensaver" || fail "xscreensaver line"

# The user uses it: settings chosen, a log written, module files extracted, a download made.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Starlight\\Daily Stars]\n"Sign"=dword:00000004\n' \
  > "$home/settings.reg"
paktool reg import "$home/settings.reg"
rm "$home/settings.reg"
echo "log" > "$home/.local/bin/saverhost.log"
echo "movie" > "$data/content/horoscope.html"
echo "download" > "$data/downloads/new.pak"

"$source/scripts/install" --uninstall > /dev/null
snapshot > "$home.after"
settings=./.config/saverhost/registry
expected_extra=$(printf '%s\n' "d 755 ./.config/saverhost" "d 755 $settings" \
  "f 644 $settings/HKEY_CURRENT_USER.reg" "f 644 $settings/HKEY_CURRENT_USER.reg.lock")
extra=$(diff "$home.before" "$home.after" | sed -n 's/^> //p' | grep -v '^[0-9a-f]\{32\} ' || true)
missing=$(diff "$home.before" "$home.after" | sed -n 's/^< //p' || true)
[ -z "$missing" ] || fail "uninstall removed or changed what was there before: $missing"
[ "$extra" = "$expected_extra" ] || fail "left behind other than the settings: $extra"
grep -q '"Sign"=dword:00000004' "$home/$settings/HKEY_CURRENT_USER.reg" || fail "settings lost"

# Installing again and purging leaves HOME exactly as it was.
"$source/scripts/install" --build-dir "$build" > /dev/null 2>&1 || fail "second install"
"$source/scripts/install" --uninstall --purge > /dev/null
snapshot > "$home.after"
diff "$home.before" "$home.after" || fail "--purge left HOME changed"
echo "install test: 1 passed, 0 failed"
