# Nothing drawn that no one sees: while another window covers the full-screen window
# whole, the run draws no frame ("--fps" reports none), and it draws again as soon as
# the window is uncovered. (Windows: the display-state notice, in the unit tests.)
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "X visibility only; the Windows side is a unit test"; exit 77; }
host=$bin/vestrelle_x_host
[ -x "$host" ] || { echo "no $host"; exit 77; }
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# Each report line of the run, with the time it came.
"$exe" --fps /s 2> >(while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$work/fps.txt") &
pid=$!
started+=("$pid")
wait_window Vestrelle 20 >/dev/null || { fail "no window"; finish; }
sleep 2

# A window of another program over the whole screen, for three seconds.
coproc cover { "$host" "$width" "$height" 0 0; }
read -r _ _ _ <&"${cover[0]}"
covered=$EPOCHREALTIME
sleep 3
uncovered=$EPOCHREALTIME
echo quit >&"${cover[1]}"
sleep 2
xdotool key space
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "a key ends the run with 0" || fail "after a key: $code"

while_covered=$(awk -v from="$covered" -v to="$uncovered" '$1 > from + 0.5 && $1 < to' "$work/fps.txt" | wc -l)
after=$(awk -v from="$uncovered" '$1 > from && $1 < from + 1.5' "$work/fps.txt" | wc -l)
before=$(awk -v to="$covered" '$1 < to' "$work/fps.txt" | wc -l)
[ "$before" -ge 1 ] && pass "frames before the cover ($before reports)" || fail "no report before the cover"
[ "$while_covered" = 0 ] && pass "no frame while covered" ||
    fail "$while_covered reports while covered: $(awk -v from="$covered" -v to="$uncovered" '$1 > from + 0.5 && $1 < to' "$work/fps.txt" | head -n 2)"
[ "$after" -ge 1 ] && pass "frames again within 1.5 s of the uncover" || fail "no frame within 1.5 s of the uncover: $(cat "$work/fps.txt")"
finish
