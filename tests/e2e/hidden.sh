# Nothing drawn that no one sees: while another window covers the full-screen window
# whole, or the host window of a run inside one is unmapped or covered whole, the run
# draws no frame ("--fps" reports none), and it draws again as soon as it can be seen. (Windows: the display-state notice, in the unit tests.)
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "X visibility only; the Windows side is a unit test"; exit 77; }
host=$bin/vestrelle_x_host
[ -x "$host" ] || { echo "no $host"; exit 77; }
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# Waits up to 20 seconds for the first report in FILE: the run draws.
wait_first_report() {
    local i
    for ((i = 0; i < 200; i++)); do
        grep -q "frames in" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Starts a run with ARGS whose report lines go to $work/NAME.txt, each with the time it
# came. Sets $pid.
start_timed() {
    local name=$1; shift
    "$exe" --fps "$@" 2> >(while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$work/$name.txt") &
    pid=$!
    started+=("$pid")
}

# check_hidden WHAT NAME FROM TO: in the reports of run NAME, none while hidden (from
# half a second after FROM to TO), some before FROM, and drawing again within half a
# second of TO: a report covers only drawn time, so the first one after TO started when
# drawing resumed (its time less its length).
check_hidden() {
    local name=$1 file=$work/$2.txt from=$3 to=$4 while_hidden after before
    while_hidden=$(awk -v from="$from" -v to="$to" '$1 > from + 0.5 && $1 < to' "$file" | wc -l)
    after=$(awk -v from="$to" '$1 > from && $1 < from + 3 { for (i = 1; i < NF; i++) if ($i == "in") s = $(i + 1);
        if ($1 - s < from + 0.5) n++ } END { print n + 0 }' "$file")
    before=$(awk -v to="$from" '$1 < to' "$file" | wc -l)
    [ "$before" -ge 1 ] && pass "$name: frames before ($before reports)" || fail "$name: no report before"
    [ "$while_hidden" = 0 ] && pass "$name: no frame while hidden" ||
        fail "$name: $while_hidden reports while hidden: $(awk -v from="$from" -v to="$to" '$1 > from + 0.5 && $1 < to' "$file" | head -n 2)"
    [ "$after" -ge 1 ] && pass "$name: drawing again within 0.5 s" || fail "$name: not drawing again within 0.5 s: $(cat "$file")"
}

# Maps a window of another program of W x H at X,Y over everything for three seconds;
# sets $covered and $uncovered to when it came and went.
cover_for_three_seconds() {
    local i cover_pid
    : >"$work/cover.out"
    rm -f "$work/cover.in"
    mkfifo "$work/cover.in"
    "$host" "$@" <"$work/cover.in" >"$work/cover.out" 2>&1 &
    cover_pid=$!
    exec 7>"$work/cover.in"
    for ((i = 0; i < 100; i++)); do grep -q '^window' "$work/cover.out" && break; sleep 0.02; done
    covered=$EPOCHREALTIME
    sleep 3
    # Taken before the window starts to go: the end of its input ends it.
    uncovered=$EPOCHREALTIME
    exec 7>&-
    wait "$cover_pid"
}

# Full screen, a window of another program over the whole screen for three seconds.
start_timed full /s
wait_window Vestrelle 20 >/dev/null || { fail "no window"; finish; }
wait_first_report "$work/full.txt" || fail "full screen: no report"
cover_for_three_seconds "$width" "$height" 0 0
sleep 2
xdotool key space
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "a key ends the run with 0" || fail "after a key: $code"
check_hidden "full screen covered" full "$covered" "$uncovered"

# In a host window: the host unmapped for three seconds, then covered whole by another
# window for three seconds.
coproc hostwin { "$host" 320 240 40 40; }
read -r _ host_id _ <&"${hostwin[0]}"
start_timed hosted --window-id "$host_id"
wait_first_report "$work/hosted.txt" || fail "in a host: no report"
xdotool windowunmap "$host_id"
unmapped=$EPOCHREALTIME
sleep 3
mapped=$EPOCHREALTIME
xdotool windowmap "$host_id"
sleep 2
cover_for_three_seconds 400 320 0 0
sleep 2
kill -TERM "$pid"
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "in a host: a stop signal ends the run with 0" || fail "in a host, after the signal: $code"
echo quit >&"${hostwin[1]}"
check_hidden "host unmapped" hosted "$unmapped" "$mapped"
check_hidden "host covered" hosted "$covered" "$uncovered"
finish
