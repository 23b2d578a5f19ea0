#!/usr/bin/env bash
# Start-up cost of the program with its main window, against the emulated keyboard on its cable:
#   - the time from starting the program to the first painted frame of the main window, with a new
#     database and settings each time (median of several starts);
#   - the resident memory 10 s after start-up;
#   - the processor time used over the following 30 s while the window is shown and idle, as a share
#     of one core, the program's own and the sound server's (which works for the program while it
#     captures sound), and the program's wake-ups a second (context switches of all its threads).
# Not a test: it prints the three figures. Run it on the test display:
#   scripts/with-test-env bench/window_startup.sh [build folder] [starts]
set -euo pipefail

build=${1:-build}
starts=${2:-11}
program="$build/program/tastrel"
[[ -x "$program" ]] || { echo "no program at $program; build first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tastrel-startup.XXXXXX")
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A user who never ran the program: no database, no settings.
fresh_user() {
  rm -rf "$work/user"
  mkdir -p "$work/user/data" "$work/user/config" "$work/user/runtime"
  chmod 700 "$work/user/runtime"
}

launch() {
  XDG_DATA_HOME="$work/user/data" XDG_CONFIG_HOME="$work/user/config" XDG_RUNTIME_DIR="$work/user/runtime" \
    TASTREL_STARTUP_TRACE=1 "$program" --emulator >/dev/null 2>"$work/stderr" &
  pid=$!
}

stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# "tastrel: first frame <seconds>.<nanoseconds>" as nanoseconds, once the program wrote it. The program
# stamps the moment itself, so the script looks only now and then: checking often would take processor
# time from the start-up it measures.
first_frame_ns() {
  for _ in $(seq 1 40); do
    sleep 0.25
    local line
    line=$(grep -m1 "first frame" "$work/stderr" || true)
    if [[ -n "$line" ]]; then
      local stamp=${line##* }
      echo $(( ${stamp%.*} * 1000000000 + 10#${stamp#*.} ))
      return
    fi
  done
  echo "the program painted no frame in 10 s" >&2
  exit 1
}

ms=()
for _ in $(seq 1 "$starts"); do
  fresh_user
  started=$(date +%s%N)
  launch
  frame=$(first_frame_ns)
  # Each copy finishes starting, and the servers it spoke to have let it go, before the next begins.
  sleep 1
  stop
  sleep 1
  ms+=($(( (frame - started) / 100000 )))
done
sorted=($(printf '%s\n' "${ms[@]}" | sort -n))
median=${sorted[$(( ${#sorted[@]} / 2 ))]}
printf 'first frame:     %d.%d ms (median of %d starts; all: %s)\n' $(( median / 10 )) $(( median % 10 )) "$starts" \
  "$(printf '%s ' "${sorted[@]}" | awk '{for (i = 1; i <= NF; ++i) printf "%.1f ", $i / 10}')"

fresh_user
launch
first_frame_ns >/dev/null
sleep 10
rss_kib=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Every switch of every thread, voluntary or not: each is a wake-up or a preemption.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
# The sound server of this desktop (other test desktops may run their own): the one started with this
# desktop's runtime folder.
sound_server=""
for candidate in $(pgrep -u "$(id -u)" -x pulseaudio || true); do
  if tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null | grep -qx "PULSE_RUNTIME_PATH=${PULSE_RUNTIME_PATH:-}"; then
    sound_server=$candidate
  fi
done
sound_ticks() { if [[ -n "$sound_server" ]]; then ticks "$sound_server"; else echo 0; fi; }
before=$(ticks "$pid") switches_before=$(switches "$pid") sound_before=$(sound_ticks)
sleep 30
after=$(ticks "$pid") switches_after=$(switches "$pid") sound_after=$(sound_ticks)
stop
hz=$(getconf CLK_TCK)
share() { echo "($2 - $1) * 100 / $hz / 30" | bc -l; }
printf 'resident memory: %.1f MiB (10 s after start-up)\n' "$(echo "$rss_kib / 1024" | bc -l)"
printf 'idle processor:  %.2f %% of one core (over 30 s)\n' "$(share "$before" "$after")"
printf 'sound server:    %.2f %% of one core meanwhile%s\n' "$(share "$sound_before" "$sound_after")" \
  "$([[ -n "$sound_server" ]] || echo ' (no sound server found)')"
printf 'idle wake-ups:   %.1f a second\n' "$(echo "($switches_after - $switches_before) / 30" | bc -l)"
