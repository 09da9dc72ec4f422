# Labels: quick
# The developer programs as their users run them: the README's frame command writes the
# picture in docs/scene.png and ends with 0, and the benchmark ends with 0 in each of its
# modes. In the sanitized build a leak or a sanitizer report ends a program with 1, so
# an exit code of 0 there says it released what it made.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "the frame tool and the benchmark's modes run on Linux"; exit 77; }
for tool in vestrelle-frame vestrelle-bench; do
    [ -x "$bin/$tool" ] || { echo "no $bin/$tool"; exit 77; }
done

# The README's command, run from the project's folder into a scratch copy of the picture.
(cd "$here" && "$bin/vestrelle-frame" --time 2.5 --size 800x450 --out "$work/scene.png") >"$work/frame.out" 2>&1
code=$?
[ $code = 0 ] && pass "the frame command ends with 0" || fail "the frame command: exit $code, $(tail -n 5 "$work/frame.out")"
if [ -f "$work/scene.png" ]; then
    size=$(identify -format '%wx%h' "$work/scene.png")
    [ "$size" = 800x450 ] && pass "the frame is 800x450" || fail "the frame is $size"
    # The same scene at the same time as the README's picture: a few pixels on the
    # hearts' edges may fall differently, no more.
    differ=$(compare -metric AE -fuzz 1% "$work/scene.png" "$here/docs/scene.png" null: 2>&1)
    [ "$differ" -le 8 ] 2>/dev/null && pass "the frame is the README's picture ($differ pixels differ)" ||
        fail "$differ pixels differ from docs/scene.png by more than 1%"
else
    fail "the frame command wrote no picture"
fi

# A sequence of frames.
mkdir "$work/frames"
"$bin/vestrelle-frame" --time 1 --size 160x90 --frames 3 --fps 10 --out-dir "$work/frames" >"$work/seq.out" 2>&1
code=$?
count=$(find "$work/frames" -name 'frame_*.png' | wc -l)
[ $code = 0 ] && [ "$count" = 3 ] && pass "a sequence of 3 frames ends with 0" ||
    fail "the sequence: exit $code, $count frames, $(tail -n 5 "$work/seq.out")"

# The benchmark's modes: frame times, the soak run, the screensaver's loop.
while IFS='|' read -r what args; do
    # shellcheck disable=SC2086
    "$bin/vestrelle-bench" $args >"$work/bench.out" 2>&1
    code=$?
    [ $code = 0 ] && pass "vestrelle-bench $what ends with 0" ||
        fail "vestrelle-bench $what: exit $code, $(grep -m 3 'ERROR\|SUMMARY' "$work/bench.out")"
done <<'MODES'
frame times|--size 160x90 --frames 3
soak|--soak 10 --size 160x90
loop|--max-fps 0 --seconds 1 --size 160x90
MODES
finish
