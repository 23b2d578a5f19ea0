#!/usr/bin/env bash
# The installed program. `cmake --install` into a throw-away DESTDIR lays out bin, lib/tastrel and
# share/tastrel as a desktop program has them; the installed tastrel finds its UI library and product
# files there and paints its first frame against the emulated keyboard, and says where it looked when
# the product files are gone; the launcher and the AppStream metadata pass their validators; the udev
# rule and the AppStream hardware list name exactly the USB ids of config.xml.
#
#   scripts/with-test-env tests/packaging/install_test.sh BUILD_DIR APP_ID      (ctest runs it so)
set -uo pipefail

build=$(cd "$1" && pwd)
app_id=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tastrel-install-test.XXXXXX")
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/checks.sh"
has_line() { grep -qF -- "$2" "$1" || { echo "no '$2' in $1:" >&2; cat "$1" >&2; return 1; }; }
# wait_for FILE TEXT SECONDS: until the program has written TEXT into FILE; false when it ended first.
wait_for() {
  local deadline=$((SECONDS + $3))
  until grep -qF -- "$2" "$1"; do
    if ((SECONDS > deadline)) || ! kill -0 "$pid" 2>/dev/null; then
      echo "'$2' never reached $1:" >&2
      cat "$1" >&2
      return 1
    fi
    sleep 0.2
  done
}
# start_program NAME: the installed program against the emulator, for a user who never ran it.
start_program() {
  local user="$work/$1"
  mkdir -p "$user/data" "$user/config" "$user/runtime"
  chmod 700 "$user/runtime"
  XDG_DATA_HOME="$user/data" XDG_CONFIG_HOME="$user/config" XDG_RUNTIME_DIR="$user/runtime" \
    SDL_VIDEODRIVER=x11 LANG=en_US.UTF-8 TASTREL_STARTUP_TRACE=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$bin/tastrel" --emulator >"$user/stdout" 2>"$user/stderr" &
  pid=$!
}
# ctl NAME ARG...: the installed tastrelctl as that user; its output in $work/NAME/ctl.out and .err.
ctl() {
  local user="$work/$1"
  shift
  XDG_DATA_HOME="$user/data" XDG_CONFIG_HOME="$user/config" XDG_RUNTIME_DIR="$user/runtime" LANG=en_US.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$bin/tastrelctl" "$@" >"$user/ctl.out" 2>"$user/ctl.err"
}
# exits_with STATUS NAME ARG...: tastrelctl ends with that status.
exits_with() {
  local want=$1
  shift
  ctl "$@"
  local got=$?
  ((got == want)) || { echo "tastrelctl ${*:2} ended with $got, not $want:" >&2; cat "$work/$1/ctl.err" >&2; return 1; }
}
stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

prefix=/usr/local
root="$work/root"
if ! DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log"; then
  cat "$work/install.log" >&2
  echo "FAILED: cmake --install" >&2
  exit 1
fi
installed="$root$prefix"
bin="$installed/bin"
share="$installed/share/tastrel"

# Layout.
expected_files=(
  bin/tastrel bin/tastrelctl lib/tastrel/libquorviui.so
  share/tastrel/config.xml share/tastrel/layouts/tastrel_k1.xml share/tastrel/layouts/tastrel_k0.xml
  share/tastrel/language/1033.lan share/tastrel/language/1046.lan share/tastrel/driver/devcon
  share/tastrel/driver/vhidflt.inf share/tastrel/skins/theme1/Tastrel.ico share/tastrel/skins/theme1/main_bkg.png
  share/tastrel/resources/quorviui/101.png
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg" share/man/man1/tastrel.1.gz lib/udev/rules.d/70-tastrel.rules
  share/man/man1/tastrelctl.1.gz share/bash-completion/completions/tastrelctl
)
for size in 16 22 24 32 48 64 128 256; do expected_files+=("share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
missing() { for f in "${expected_files[@]}"; do [[ -f "$installed/$f" ]] || echo "$f"; done; }
check "every installed file is in its place" same "$(missing)" ""
check "the programs and the driver tool are executable" test -x "$bin/tastrel" -a -x "$bin/tastrelctl" -a -x "$share/driver/devcon"
check "no build files or templates among the product files" \
  same "$(find "$share" -name CMakeLists.txt -o -name '*.in' -o -name '*.stamp')" ""
check "nothing outside bin, lib and share" same "$(ls "$installed" | tr '\n' ' ')" "bin lib share "

# The UI library comes from the private folder, never from the build tree.
runpath=$(readelf -d "$bin/tastrel" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
check "RUNPATH of the program is \$ORIGIN/../lib/tastrel" same "$runpath" '$ORIGIN/../lib/tastrel'
check "tastrelctl finds the UI library the same way" \
  same "$(readelf -d "$bin/tastrelctl" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')" '$ORIGIN/../lib/tastrel'
check "the UI library has no search path of its own" same "$(readelf -d "$installed/lib/tastrel/libquorviui.so" | grep -E 'RPATH|RUNPATH')" ""
loaded=$(ldd "$bin/tastrel" | sed -n 's/.*libquorviui\.so => \(.*\) (0x.*/\1/p')
check "the loader finds the UI library in lib/tastrel" same "$(realpath -q "$loaded")" "$installed/lib/tastrel/libquorviui.so"

# Command line and manual page.
version=$(python3 -c 'import sys, xml.etree.ElementTree as E; print(E.parse(sys.argv[1]).find("software").get("version"))' \
  "$share/config.xml")
check "--version names the product's version" same "$("$bin/tastrel" --version)" "tastrel $version"
"$bin/tastrel" --help >"$work/help"
check "--help starts with the usage line" same "$(head -1 "$work/help")" "Usage: tastrel [OPTION]..."
zcat "$installed/share/man/man1/tastrel.1.gz" >"$work/tastrel.1"
for option in $(grep -oE -- '--[a-z-]+' "$work/help"); do
  check "the manual page explains $option" has_line "$work/tastrel.1" "${option//-/\\-}"
done
check "the manual page is of this version" has_line "$work/tastrel.1" "\"Tastrel $version\""
check "the manual page formats without warnings" same "$(man --warnings -l "$work/tastrel.1" 2>&1 >/dev/null)" ""
check "tastrelctl --version names the product's version" same "$("$bin/tastrelctl" --version)" "tastrelctl $version"
"$bin/tastrelctl" --help >"$work/ctl-help"
zcat "$installed/share/man/man1/tastrelctl.1.gz" >"$work/tastrelctl.1"
for option in $(grep -oE -- '--[a-z-]+' "$work/ctl-help" | sort -u); do
  check "tastrelctl's manual page explains $option" has_line "$work/tastrelctl.1" "${option//-/\\-}"
done
while read -r command; do
  check "tastrelctl's manual page explains $command" has_line "$work/tastrelctl.1" "$command"
done < <(sed -n 's/^  tastrelctl \([a-z]\+\( [a-z]\+\)\?\).*/\1/p' "$work/ctl-help")
check "tastrelctl's manual page formats without warnings" same "$(man --warnings -l "$work/tastrelctl.1" 2>&1 >/dev/null)" ""
check "bash reads tastrelctl's completion" bash -n "$installed/share/bash-completion/completions/tastrelctl"

# Desktop integration.
desktop="$installed/share/applications/$app_id.desktop"
metainfo="$installed/share/metainfo/$app_id.metainfo.xml"
check "desktop-file-validate accepts the launcher" desktop-file-validate "$desktop"
check "appstreamcli validate accepts the metadata" appstreamcli validate --no-net "$metainfo"
check "the launcher starts the installed program" has_line "$desktop" "Exec=tastrel"
check "the launcher's icon is the installed one" has_line "$desktop" "Icon=$app_id"
check "the metadata is of this version" has_line "$metainfo" "<release version=\"$version\""

# Access to the keyboard: exactly config.xml's ids, in the rule, the driver package and the metadata.
rule_lines() { grep -vE '^\s*(#|$)' "$1" | sort -u; }
expected_rules=$("$here/product_ids.py" "$share/config.xml" udev)
check "the udev rule opens exactly the hidraw nodes of config.xml's ids" \
  same "$(rule_lines "$installed/lib/udev/rules.d/70-tastrel.rules")" "$expected_rules"
check "each id has one rule line" same "$(grep -cvE '^\s*(#|$)' "$installed/lib/udev/rules.d/70-tastrel.rules")" \
  "$(wc -l <<<"$expected_rules")"
check "the driver package grants the same hidraw nodes" \
  same "$(grep '^SUBSYSTEM=="hidraw"' "$share/driver/vhidflt.inf" | sort -u)" "$expected_rules"
check "the metadata lists exactly config.xml's ids as supported hardware" \
  same "$(sed -n 's|.*<modalias>\(.*\)</modalias>.*|\1|p' "$metainfo" | sort -u)" \
  "$("$here/product_ids.py" "$share/config.xml" modalias)"

# The installed program starts from its installed files.
start_program user
check "the installed program paints its first frame" wait_for "$work/user/stderr" "tastrel: first frame" 60
check "it found its product files" same "$(grep -c 'no product files' "$work/user/stderr")" "0"
check "it opened the database of config.xml's first model" test -f "$work/user/data/Tastrel Files/db/TastrelK1_data_v1.db"
check "it runs on the installed UI library" has_line "/proc/$pid/maps" "$installed/lib/tastrel/libquorviui.so"

# tastrelctl goes through the running program, which owns the emulated keyboard.
check "tastrelctl reaches the running program" exits_with 0 user --emulator status --json
check "the program answers about its emulated keyboard" has_line "$work/user/ctl.out" '"keyboards": ["TastrelK1"], "connection": "cable"'
check "tastrelctl sets a light mode through the program" exits_with 0 user mode set wave --speed 1 --direction left
exits_with 0 user mode list
check "the program keeps the mode it was given" has_line "$work/user/ctl.out" "* wave ("
check "a mode the keyboard lacks is refused" exits_with 1 user mode set disco
check "a usage error is told as one" exits_with 2 user mode set
check "the program still runs after the refusals" kill -0 "$pid"
stop_program

# Without the program tastrelctl drives the keyboard itself: its own emulated one, or none at all.
check "tastrelctl on its own sets a mode on its emulated keyboard" exits_with 0 user --emulator mode set static
check "with no keyboard a change ends with status 3" exits_with 3 user mode set wave
check "the stored mode is what tastrelctl last set" exits_with 3 user status
check "status names the stored mode" has_line "$work/user/ctl.out" "light mode: static"

# Without its product files it says where it looked.
mv "$share" "$share.away"
start_program lost
check "without product files the program names the folders it tried" wait_for "$work/lost/stderr" \
  "tastrel: no product files: looked for config.xml in $bin and in $share" 30
stop_program
mv "$share.away" "$share"

finish install_test
