# Full screen, a frame lasts a whole number of the primary monitor's refreshes, the
# number nearest to the cap: on a 144 Hz monitor under a cap of 40, four refreshes a
# frame, 36 frames a second (not 40); on a 60 Hz monitor under a cap of 25, two, 30 (not
# 25). Read from the "--fps" reports of a run on a server of the check's own (one
# monitor, 320 x 240): the median of the third to seventh reports, for the first seconds
# draw slower (measured on two busy cores: 38, 40, 76, then 121 frames a second with no
# cap), and one second in a few holds a hiccup of the shared machine (22 frames between
# seconds of 31).
# NOTE: the default cap of 60 at 144 Hz (72 frames a second) is left to the unit tests:
# with other builds on the two cores this build drew 56 to 67 frames a second under it.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "the frame-rate reports (--fps): Linux build only"; exit 77; }
need_tools Xorg xrandr
start_two_monitor_server
# One monitor only: a second window would halve what the machine can draw. Pixel clocks
# are 400 x 262 (the totals) times the refresh.
xrandr --newmode p320_144 15.09 320 336 368 400 240 245 247 262 -hsync -vsync
xrandr --newmode p320_60 6.29 320 336 368 400 240 245 247 262 -hsync -vsync
xrandr --addmode DUMMY0 p320_144
xrandr --addmode DUMMY0 p320_60
export ASAN_OPTIONS=detect_leaks=0

# The median frames a second of reports 3 to 7 of run NAME ("N frames in S s, ...").
median_fps() {
    grep "frames in" "$work/$1.out" | sed -n '3,7p' | awk '$5 > 0 {printf "%.1f\n", $2 / $5}' |
        sort -n | sed -n '3p'
}

# MODE REFRESH CAP LOW HIGH: a run under CAP with MODE current shows between LOW and HIGH
# frames a second.
expect_rate() {
    local mode=$1 refresh=$2 cap=$3 low=$4 high=$5 rate
    xrandr --output DUMMY1 --off --output DUMMY0 --mode "$mode" --primary --pos 0x0
    probe_outputs
    start_saver "$mode" /s --fps --max-fps "$cap"
    if ! wait_report "$mode" 6 30; then
        fail "$refresh Hz under $cap: fewer than seven reports; output: $(head -c 300 "$work/$mode.out")"
        kill "$pid"; wait_exit "$pid" 5
        return
    fi
    rate=$(median_fps "$mode")
    kill "$pid"
    wait_exit "$pid" 5
    if awk -v r="$rate" -v lo="$low" -v hi="$high" 'BEGIN {exit !(r >= lo && r <= hi)}'; then
        pass "$refresh Hz under $cap: $rate frames a second"
    else
        fail "$refresh Hz under $cap: $rate frames a second, not $low to $high"
    fi
}

expect_rate p320_144 144 40 32 38.5
expect_rate p320_60 60 25 27 33
stop_two_monitor_server
finish
