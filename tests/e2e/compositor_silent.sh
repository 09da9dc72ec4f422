# Labels: quick
# A Wayland session whose compositor socket leads nowhere: a regular file, a socket
# nobody listens on, or a listener that accepts and never answers (a frozen compositor, a
# stale socket whose owner hangs). The start gives up on it within about two seconds and
# runs on X when DISPLAY is set; without DISPLAY it says so in one line and ends with 2.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "Wayland sessions: Linux only"; exit 77; }

runtime=$work/runtime
mkdir -m 700 "$runtime"
touch "$runtime/file"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/dead"
# The silent one: accepts, then never reads or writes.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen()
c, _ = s.accept(); time.sleep(3600)' "$runtime/silent" &
started+=("$!")
for ((i = 0; i < 50; i++)); do [ -S "$runtime/silent" ] && break; sleep 0.1; done

# A bound a user would notice a miss by: the deadline is two seconds, the rest is start-up
# on a busy machine under the sanitizers.
bound_ms=8000
for socket in file dead silent; do
    for x in set unset; do
        name="$socket socket, DISPLAY $x"
        start=$(date +%s%N)
        if [ $x = set ]; then
            WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime "$exe" /s >"$work/run.out" 2>&1 &
            pid=$!
            started+=("$pid")
            wait_window Vestrelle $((bound_ms / 1000)) >/dev/null && shown=1 || shown=0
            ms=$(( ($(date +%s%N) - start) / 1000000 ))
            kill "$pid" 2>/dev/null
            wait_exit "$pid" 10
            [ $shown = 1 ] && [ "$code" = 0 ] && pass "$name: runs on X, shown after $ms ms" ||
                fail "$name: shown $shown, code $code after $ms ms; $(head -c 300 "$work/run.out")"
        else
            env -u DISPLAY WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime "$exe" /s >"$work/run.out" 2>&1 &
            pid=$!
            started+=("$pid")
            wait_exit "$pid" $((bound_ms / 1000))
            ms=$(( ($(date +%s%N) - start) / 1000000 ))
            lines=$(wc -l <"$work/run.out")
            [ "$code" = 2 ] && [ "$lines" = 1 ] && grep -q "^vestrelle: .*$socket.*no X display" "$work/run.out" &&
                pass "$name: one line, code 2 after $ms ms" ||
                fail "$name: code $code after $ms ms, $lines lines; $(head -c 300 "$work/run.out")"
        fi
    done
done

finish
