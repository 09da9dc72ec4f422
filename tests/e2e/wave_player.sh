# The wave player on a real device under Wine, and the vestrelle-play tool. Wine's
# audio driver opens ALSA's default output; on a machine without a sound card, a HOME
# whose .asoundrc makes that the null device gives DirectSound a working device.
source "$(dirname "$0")/lib.sh"
[ "$os" = win32 ] || { echo "Windows build only: the player plays through DirectSound"; exit 77; }

bin=$(dirname "$exe")
tests_exe=$bin/vestrelle_tests.exe
play_exe=$bin/vestrelle-play.exe
mkdir -p "$work/null-home" "$work/no-sound-home"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/null-home/.asoundrc"

# A second of 8-bit mono tone, and the same image with its data chunk claiming more
# bytes than the file holds.
python3 - "$work" <<'PY'
import math, struct, sys
rate = 8000
samples = bytes(int(128 + 60 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(rate))
fmt = struct.pack('<HHIIHH', 1, 1, rate, rate, 1, 8)
def image(declared):
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', declared) + samples
    return b'RIFF' + struct.pack('<I', len(body)) + body
open(sys.argv[1] + '/tone.wav', 'wb').write(image(len(samples)))
open(sys.argv[1] + '/overlong.wav', 'wb').write(image(len(samples) + 5000))
PY

# Runs a Windows program with HOME set; output to $work/NAME.out and NAME.err. Sets $code
# ("running" if it had not ended after 60 s: the tool must never hang).
run_with_home() {
    local name=$1 home=$2; shift 2
    HOME=$home "$here/cmake/wine_run.sh" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    local p=$!
    started+=("$p")
    wait_exit "$p" 60
}

# Windows programs end their lines with CR LF.
printed_ready() { tr -d '\r' <"$1" | grep -qx ready; }

run_with_home device "$work/null-home" "$tests_exe" --gtest_filter='DirectSound*'
# A filter that matched nothing would pass too: at least one test must have run.
tests_run=$(tr -d '\r' <"$work/device.out" | sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p')
if [ "$code" = 0 ] && [ "${tests_run:-0}" -ge 1 ]; then
    pass "player tests pass on the null device ($tests_run tests)"
else
    fail "player tests: exit $code, ${tests_run:-no} tests; $(grep -E '^\[  FAILED|Failure' "$work/device.out" | head -n 20)"
fi
skipped=$(grep -c '^\[  SKIPPED \] DirectSoundDevice' "$work/device.out")
ran=$(grep -c '^\[       OK \] DirectSoundDevice' "$work/device.out")
echo "device tests: $ran passed, $skipped skipped"

run_with_home play "$work/null-home" "$play_exe" "Z:$work/tone.wav"
if [ "$skipped" = 0 ]; then
    [ "$code" = 0 ] && printed_ready "$work/play.out" \
        && pass "vestrelle-play plays a tone and prints ready" \
        || fail "vestrelle-play on a tone: exit $code, $(cat "$work/play.out" "$work/play.err" | grep -v '^ALSA')"
fi

run_with_home overlong "$work/null-home" "$play_exe" "Z:$work/overlong.wav"
[ "$code" = 1 ] && ! grep -q ready "$work/overlong.out" && [ -s "$work/overlong.err" ] \
    && pass "vestrelle-play refuses a data chunk longer than the file: $(cat "$work/overlong.err")" \
    || fail "vestrelle-play on an overlong chunk: exit $code"

run_with_home missing "$work/null-home" "$play_exe" "Z:$work/no-such.wav"
[ "$code" = 1 ] && pass "vestrelle-play on a missing file exits 1" || fail "missing file: exit $code"

# Without the null device this machine may have no output at all: the load then fails
# after the retry rule and the tool says so, or a real card plays the tone.
run_with_home nodevice "$work/no-sound-home" "$play_exe" "Z:$work/tone.wav"
if [ "$code" = 1 ] && grep -q 'no sound device' "$work/nodevice.err"; then
    pass "vestrelle-play without a device exits 1: $(grep -v '^ALSA' "$work/nodevice.err")"
elif [ "$code" = 0 ] && printed_ready "$work/nodevice.out"; then
    pass "vestrelle-play found a real device"
else
    fail "vestrelle-play without the null device: exit $code"
fi

if [ "$skipped" != 0 ] && [ "$failures" = 0 ]; then
    echo "skipped: Wine gave no sound device even with ALSA's null output; $(grep -m1 -A1 'Skipped' "$work/device.out" | tail -n 1)"
    exit 77
fi
finish
