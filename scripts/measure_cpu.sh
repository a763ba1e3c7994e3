#!/usr/bin/env bash
# Measures the program's CPU time and resident memory while it is connected to a simulated
# converter: builds the measuring tools (Release, build-release/), starts Xvfb, a converter
# simulator on a pseudo-terminal (tests/tools/converter_sim.cpp) and the program with its
# port list pointed at that terminal (tests/tools/program_on_port.cpp), lets it connect,
# then reads utime + stime and VmRSS of the program's process from /proc every few seconds.
#
#   bash scripts/measure_cpu.sh [--mode stream|garbage|silent] [--seconds N] [--record]
#                               [--tab N] [--interval MS | --rate FPS] [--warmup N]
#                               [--sample N] [--beside-bare]
#
#   --mode      stream: live-data frames (default); garbage: bytes without frames at the
#               same rate; silent: connected, nothing on the line
#   --seconds   length of the measurement after the warm-up (default 60)
#   --record    tick "Record" (the status log goes to a temporary Documents folder)
#   --tab       select this tab after connecting (0 Status, 3 Raw Data; default 0); with 3
#               it also prints how often the raw console showed new lines, and how long
#               a frame's line waited, from the tick that read it to its paint (median,
#               99th percentile and longest)
#   --interval  milliseconds between frames (default 11: about 90 frames a second)
#   --rate      frames a second instead (stream mode), spaced finer than a millisecond:
#               480 is what 57600 bit/s carries
#   --beside-bare  also run, at the same time and against a simulator of its own, a bare
#               Qt program with only the link's wake-up pattern (tests/tools/bare_link.cpp),
#               and print its figures beside the program's: on a shared machine the load
#               of the moment moves both alike
#
# Prints one line per sample (CPU % of one core over the sample, resident memory) and a
# summary: the CPU % over the whole measurement and the memory at its start and end.
# In stream mode it then measures how fast the Status tab follows the converter: the
# simulator changes the box temperature five times, 1.3 s apart (the T label shows it in
# degrees), then falls silent; the simulator and the program print when each happened
# and when the label changed, on the monotonic clock they share. It prints the delay
# from each change (and from the first frame that carried it) to the label showing it,
# and from the silence to the label showing the no-data value (-1, shown as -0.10).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=stream seconds=60 record="" tab=0 interval=11 rate="" warmup=10 sample=10 bare=""
while [ $# -gt 0 ]; do
    case "$1" in
    --mode) mode=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --record) record=--record; shift ;;
    --tab) tab=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --beside-bare) bare=yes; shift ;;
    *) echo "measure_cpu.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
case "$mode" in
stream) sim_args=() ;;
garbage) sim_args=(--garbage) ;;
silent) sim_args=(--silent) ;;
*) echo "measure_cpu.sh: unknown mode $mode" >&2; exit 2 ;;
esac
if [ -n "$rate" ]; then
    [ "$mode" = stream ] || { echo "measure_cpu.sh: --rate is for the stream mode" >&2; exit 2; }
    sim_args=(--rate "$rate")
    pace="rate=${rate}/s"
else
    sim_args+=(--interval "$interval")
    pace="interval=${interval}ms"
fi
command -v Xvfb >/dev/null || { echo "measure_cpu.sh: please install xvfb" >&2; exit 1; }

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target nq42_program_on_port nq42_converter_sim nq42_bare_link >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
    exec 5>&- 2>/dev/null || true
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A virtual display; Xvfb writes its number to fd 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

# The simulator's commands come through a named pipe held open on fd 5.
mkfifo "$work/sim.in"
"$build/tests/tools/nq42_converter_sim" "${sim_args[@]}" <"$work/sim.in" >"$work/sim" &
pids+=($!)
exec 5>"$work/sim.in"
for ((i = 0; i < 100; i++)); do [ -s "$work/sim" ] && break; sleep 0.1; done
pty=$(head -n1 "$work/sim")
[ -e "$pty" ] || { echo "measure_cpu.sh: the simulator gave no terminal" >&2; exit 1; }

mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb "$build/nq42_program_on_port" "$pty" $record --tab "$tab" >"$work/program" 2>"$work/program.err" &
pid=$!
pids+=($pid)
for ((i = 0; i < 100; i++)); do grep -q connected "$work/program" 2>/dev/null && break; sleep 0.1; done
grep -q connected "$work/program" || { echo "measure_cpu.sh: the program did not connect" >&2; cat "$work/program.err" >&2; exit 1; }

bare_pid=""
if [ -n "$bare" ]; then
    "$build/tests/tools/nq42_converter_sim" "${sim_args[@]}" </dev/null >"$work/sim2" &
    pids+=($!)
    for ((i = 0; i < 100; i++)); do [ -s "$work/sim2" ] && break; sleep 0.1; done
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/tests/tools/nq42_bare_link" "$(head -n1 "$work/sim2")" >"$work/bare" 2>&1 &
    bare_pid=$!
    pids+=($bare_pid)
    for ((i = 0; i < 100; i++)); do grep -q connected "$work/bare" 2>/dev/null && break; sleep 0.1; done
    grep -q connected "$work/bare" || { echo "measure_cpu.sh: the bare program did not connect" >&2; cat "$work/bare" >&2; exit 1; }
fi

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/${1:-$pid}/stat"; }
# CPU % of one core for a tick count over seconds.
percent() { awk -v dc="$1" -v dt="$2" -v hz="$ticks" 'BEGIN {printf "%.2f", 100 * dc / hz / dt}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
now() { date +%s.%N; }

echo "mode=$mode $pace record=${record:-no} tab=$tab warm-up=${warmup}s measurement=${seconds}s"
sleep "$warmup"
t0=$(now) c0=$(cpu_ticks) r0=$(rss_kb) p0=$(wc -l <"$work/program")
tp=$t0 cp=$c0
[ -n "$bare_pid" ] && b0=$(cpu_ticks "$bare_pid") && bp=$b0
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
    sleep "$sample"
    elapsed=$((elapsed + sample))
    t=$(now) c=$(cpu_ticks) r=$(rss_kb)
    line=$(awk -v e="$elapsed" -v dt="$(echo "$t - $tp" | bc)" -v dc="$((c - cp))" -v hz="$ticks" -v r="$r" \
        'BEGIN {printf "%5ds  cpu %5.2f %%  rss %6d kB", e, 100 * dc / hz / dt, r}')
    if [ -n "$bare_pid" ]; then
        b=$(cpu_ticks "$bare_pid")
        line="$line  bare cpu $(percent $((b - bp)) "$(echo "$t - $tp" | bc)") %"
        bp=$b
    fi
    echo "$line"
    tp=$t cp=$c
done
t1=$(now) c1=$(cpu_ticks) r1=$(rss_kb) p1=$(wc -l <"$work/program")
awk -v dt="$(echo "$t1 - $t0" | bc)" -v dc="$((c1 - c0))" -v hz="$ticks" -v r0="$r0" -v r1="$r1" \
    'BEGIN {printf "whole run: cpu %.2f %% of one core; rss %d kB at start, %d kB at end (%+d kB)\n",
            100 * dc / hz / dt, r0, r1, r1 - r0}'
[ -n "$bare_pid" ] && echo "bare link pattern, same time: cpu $(percent $(($(cpu_ticks "$bare_pid") - b0)) "$(echo "$t1 - $t0" | bc)") % of one core"
# On the Raw Data tab: how often the console showed new lines during the measurement,
# and how long a frame's line waited, from the reception tick that read the frame to the
# paint that showed it: each paint reports its oldest line's wait.
if [ "$tab" = 3 ]; then
    sed -n "$((p0 + 1)),${p1}p" "$work/program" | awk '$1 == "console" { print $2, $3 }' | sort -k2,2n | awk '
    { n++; wait[n] = $2; if (n == 1 || $1 < first) first = $1; if ($1 > last) last = $1 }
    END {
        if (n < 2) { print "Raw Data console: fewer than two repaints"; exit }
        printf "Raw Data console: %.1f repaints a second; a line shown after its frame was read within %d ms (median), %d ms (99 %%), %d ms (all)\n",
            (n - 1) * 1000 / (last - first), wait[int((n + 1) / 2)], wait[int(n * 0.99 + 0.5)], wait[n]
    }'
fi
if [ -n "$record" ]; then
    log=$(ls "$work/home/Documents"/*.csv 2>/dev/null | head -n1 || true)
    [ -n "$log" ] && echo "status log: $(($(wc -l <"$log") - 1)) rows"
fi

[ "$mode" = stream ] || exit 0
for value in 301 302 303 304 305; do
    echo "change $value" >&5
    sleep 1.3
done
echo silent >&5
sleep 4
# The simulator's events, then the program's label changes (the T label shows a tenth of
# the raw value with two decimals, the no-data value -1 as -0.10).
awk '
FNR == NR {
    if ($1 == "changed") { n++; value[n] = $3; changed[n] = $2 }
    else if ($1 == "sent") { for (i = 1; i <= n; i++) if (value[i] == $3 && !(i in sent)) sent[i] = $2 }
    else if ($1 == "silent") silent = $2
    next
}
$1 == "label" { m++; at[m] = $2; text[m] = $3; sub(/,/, ".", text[m]) }
function shown(from, want,   j) {
    for (j = 1; j <= m; j++) if (at[j] >= from && text[j] == want) return at[j]
    return -1
}
END {
    worst = -1
    for (i = 1; i <= n; i++) {
        want = sprintf("%.2f", value[i] / 10)
        t = shown(changed[i], want)
        if (t < 0) { printf "T %s: not shown by the end of the run\n", want; worst = 1e9; continue }
        printf "T %s: shown %d ms after the change, %d ms after its first frame\n",
            want, t - changed[i], t - sent[i]
        if (t - sent[i] > worst) worst = t - sent[i]
    }
    if (worst < 1e9) printf "changed value: shown at most %d ms after its first frame\n", worst
    t = shown(silent, "-0.10")
    if (t < 0) print "no-data value (-1): not shown by the end of the run"
    else printf "no-data value (-1): shown %d ms after the converter fell silent\n", t - silent
}' "$work/sim" "$work/program"
