# Labels: quick
# A full screen covers the monitors only once it holds the keyboard, so a key can always
# end it. Another program that keeps the keyboard (alone, with the pointer, or as an open
# popup menu) past the start's wait gets a screen left as it was: nothing mapped, one
# line naming the cause, code 2. One that lets go within the wait, or takes only the
# pointer, leaves a covered screen that a key ends.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "X keyboard grabs: the Windows program takes none"; exit 77; }
grabber=$bin/vestrelle_x_grab

# MODE SECONDS (empty: held for good) OUTCOME
rows=(
    "keyboard - refused"
    "both - refused"
    "popup - refused"
    "pointer - covered"
    "keyboard 1 covered"
)
for row in "${rows[@]}"; do
    read -r mode seconds outcome <<<"$row"
    name="$mode held $([ "$seconds" = - ] && echo for good || echo "$seconds s")"
    coproc grab { exec "$grabber" "$mode" ${seconds/-/}; }
    read -r -t 10 -u "${grab[0]}" line
    if [ "${line:-}" != held ]; then
        fail "$name: the other program got no grab"
        kill "$grab_PID" 2>/dev/null; wait "$grab_PID" 2>/dev/null
        continue
    fi
    start=$(date +%s%N)
    start_saver run /s
    mapped=""
    for ((i = 0; i < 150; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        mapped=$(xdotool search --onlyvisible --name '^Vestrelle$' 2>/dev/null | head -n 1)
        [ -n "$mapped" ] && break
        sleep 0.1
    done
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ "$outcome" = refused ]; then
        wait_exit "$pid" 10
        lines=$(wc -l <"$work/run.out")
        if [ -z "$mapped" ] && [ "$code" = 2 ] && [ "$lines" = 1 ] &&
            grep -q "^vestrelle: another program holds the keyboard" "$work/run.out"; then
            pass "$name: nothing mapped, one line, code 2 after $ms ms"
        else
            fail "$name: mapped '${mapped}', code $code, $lines lines: $(head -c 300 "$work/run.out")"
        fi
    else
        if [ -n "$mapped" ]; then
            # The grab is ours once the first frames are up: a key then ends the run.
            sleep 1
            xdotool key space
            wait_exit "$pid" 10
            [ "$code" = 0 ] && pass "$name: covered after $ms ms, a key ends it with 0" ||
                fail "$name: covered, but a key left it $code"
        else
            wait_exit "$pid" 1
            fail "$name: nothing covered the screen ($code): $(head -c 300 "$work/run.out")"
        fi
    fi
    kill "$pid" 2>/dev/null; wait_exit "$pid" 5
    kill "$grab_PID" 2>/dev/null; wait "$grab_PID" 2>/dev/null
done

finish
