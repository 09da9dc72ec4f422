# The Wayland route, on a headless sway of the check's own (wayland_lib.sh: two outputs,
# 640 x 360 at scale 1 and 800 x 600 at scale 2). With WAYLAND_DISPLAY and no X display
# the program covers each output with a surface of the output's real pixels that shows
# the scene, as a layer-shell overlay or, with VESTRELLE_WAYLAND_SHELL=xdg, a full-screen
# toplevel. A key or a button ends the run with 0, the pointer's motion and the wheel do
# not, and SIGTERM ends it with 0 at once; an output added during a run is covered within
# a second; the idle daemon's later timeouts still fire while the scene runs; and with no
# compositor and no X display the program says so in one line and fails.
source "$(dirname "$0")/wayland_lib.sh"
pointer=$bin/vestrelle_wl_pointer
frame_tool=$bin/vestrelle-frame
[ -x "$pointer" ] || { echo "no $pointer"; exit 77; }
[ -x "$frame_tool" ] || { echo "no $frame_tool"; exit 77; }
# The program prints "vestrelle: wayland: OUTPUT WxH scale S SHELL" for each configure.
export VESTRELLE_WAYLAND_REPORT=1
start_sway

# Before any run each output shows nothing but the background, every pixel of it: what
# the shots below count.
for output in HEADLESS-1 HEADLESS-2; do
    shot "$output" "$work/bare-$output.png"
    read -r w h < <(identify -format '%w %h\n' "$work/bare-$output.png")
    n=$(background_pixels "$work/bare-$output.png")
    [ "$n" = $((w * h)) ] && pass "before the runs $output (${w}x$h) is all background" ||
        fail "before the runs $output (${w}x$h) has $n background pixels, not $((w * h))"
done

# --- The scene on each output --------------------------------------------------------
# NOTE: the time of the frame a shot catches is not known, so the shot cannot be held to
# the picture tests' 2/255 against one frame. The route's clock counts from the run's
# start (as the X route's does), and the shots come after the run's second frame-rate
# report, two seconds of frames or more after its first frame: the shot is compared with
# the frame tool's frames of the output's size ten a second from 1.5 s to the moment of
# the shot, and the nearest must be within a mean difference (all channels, of the full
# range) of scene_match. Measured with the frame tool: frames 50 ms apart differ by
# about 0.004, 100 ms apart by at most 0.008, 250 ms apart 0.02, frames further apart by
# 0.02 to 0.06; the frame upside down is 0.05 to 0.08 from itself, a quarter of it
# stretched over the whole 0.12, black 0.07.
scene_match=0.012
scene_from=1.5

# reference_frames WxH FROM TO: the frame tool's frames at WxH ten a second from FROM to
# TO seconds, as $work/frames/WxH/NNNN.png (frame NNNN at NNNN/10 s); each drawn once.
reference_frames() {
    local size=$1 dir=$work/frames/$1 first last k f
    first=$(awk -v s="$2" 'BEGIN {print int(s * 10)}')
    last=$(awk -v s="$3" 'BEGIN {print int(s * 10)}')
    mkdir -p "$dir"
    # The frames from the first one missing to the last one missing, in one go.
    while [ "$first" -le "$last" ] && [ -f "$(printf '%s/%04d.png' "$dir" "$first")" ]; do first=$((first + 1)); done
    while [ "$last" -ge "$first" ] && [ -f "$(printf '%s/%04d.png' "$dir" "$last")" ]; do last=$((last - 1)); done
    [ "$first" -le "$last" ] || return 0
    rm -rf "$dir/new" && mkdir "$dir/new"
    "$frame_tool" --time "$(awk -v k="$first" 'BEGIN {print k / 10}')" --size "$size" \
        --frames $((last - first + 1)) --fps 10 --out-dir "$dir/new" >"$work/frame_tool.out" 2>&1 ||
        { fail "the frame tool at $size: $(tail -n 3 "$work/frame_tool.out")"; return 1; }
    for f in "$dir/new"/frame_*.png; do
        k=${f##*_}
        mv "$f" "$(printf '%s/%04d.png' "$dir" $((10#${k%.png} + first)))"
    done
}

# nearest_frame FILE WxH FROM TO prints "DIFFERENCE SECONDS" for the reference frame from
# FROM to TO seconds that is nearest to image FILE (the mean absolute difference, 0 to 1).
nearest_frame() {
    local file=$1 size=$2 k
    for ((k = $(awk -v s="$3" 'BEGIN {print int(s * 10)}'); k <= $(awk -v s="$4" 'BEGIN {print int(s * 10)}'); k++)); do
        # (compare ends its line with no newline)
        printf '%s %d\n' "$(compare -metric MAE "$file" "$(printf '%s/%04d.png' "$work/frames/$size" $k)" null: 2>&1 |
            sed -n 's/.*(\(.*\)).*/\1/p')" $k
    done | sort -g | head -n 1 | awk '{print $1, $2 / 10}'
}

# expect_scene NAME OUTPUT WIDTH HEIGHT SECONDS: the shot $work/NAME-OUTPUT.png, taken
# at most SECONDS after run NAME started, is WIDTH x HEIGHT, holds no background and is
# the scene at that size. Sets $scene_at to the time of the nearest frame ("" when none).
expect_scene() {
    local name=$1 output=$2 w=$3 h=$4 file=$work/$1-$2.png size n difference
    scene_at=
    size=$(identify -format '%wx%h' "$file")
    n=$(background_pixels "$file")
    reference_frames "${w}x$h" $scene_from "$5" || return
    read -r difference scene_at < <(nearest_frame "$file" "${w}x$h" $scene_from "$5")
    if [ "$size" = "${w}x$h" ] && [ "$n" = 0 ] &&
        awk -v d="$difference" -v m=$scene_match 'BEGIN {exit !(d <= m)}'; then
        pass "$name: $output shows the scene at ${w}x$h, no background (nearest frame at $scene_at s, mean difference $difference)"
    else
        cp "$file" "/tmp/vestrelle-wayland-$name-$output.png"
        fail "$name: $output's shot is $size with $n background pixels, nearest frame at $scene_at s with a mean difference of $difference (at most $scene_match); kept as /tmp/vestrelle-wayland-$name-$output.png"
        scene_at=
    fi
}

# expect_report NAME OUTPUT WxH SCALE SHELL: the last report of OUTPUT in run NAME says
# that.
expect_report() {
    local report
    report=$(last_report "$1" "$2")
    if awk -v size="$3" -v scale="$4" -v shell="$5" \
        '{exit !($2 == size && $3 == "scale" && $4 + 0 == scale + 0 && $5 == shell && NF == 5)}' <<<"$report"; then
        pass "$1: $2 reported as \"$report\""
    else
        fail "$1: $2 reported as \"$report\", not $3 at scale $4 on $5"
    fi
}

# The last lines run NAME printed, without the model loader's progress; and the other
# instances of the program, if any run (one of them holding the instance guard makes a
# run end at once with 0).
run_output() {
    tr '\r' '\n' <"$work/$1.out" | grep -v '^- \|^$' | tail -n 4
    other_instances
}

other_instances() {
    local others
    others=$(pgrep -x vestrelle | grep -vxF "$pid" | tr '\n' ' ')
    [ -z "$others" ] || echo "(other instances run: $others)"
}

# Sends SIGTERM to run $pid and expects it to end with 0 (no time bound here).
end_run() {
    kill -TERM "$pid" 2>/dev/null
    wait_exit "$pid" 10
    [ "$code" = 0 ] || fail "$1: SIGTERM ends it with $code; output: $(run_output "$1")"
}

# name|VESTRELLE_WAYLAND_SHELL|the shell the surfaces are reported on
while IFS='|' read -r name shell kind; do
    t0=$(date +%s%N)
    start_wl_saver "$name" ${shell:+VESTRELLE_WAYLAND_SHELL=$shell} --fps
    if ! wait_surfaces "$name" 20 HEADLESS-1 HEADLESS-2; then
        fail "$name: not both outputs reported; output: $(run_output "$name")"
        end_run "$name"
        continue
    fi
    # Past the first frames, which take long (the driver compiles its shaders): a second
    # report is a second of frames after the first.
    wait_report "$name" 1 20 || fail "$name: no second frame-rate report; output: $(run_output "$name")"
    expect_report "$name" HEADLESS-1 640x360 1 "$kind"
    expect_report "$name" HEADLESS-2 800x600 2 "$kind"
    # Both outputs at once (one shot right after the other), and half a second later.
    for o in HEADLESS-1 HEADLESS-2; do shot "$o" "$work/$name-$o.png"; done
    age=$(awk -v t0="$t0" -v now="$(date +%s%N)" 'BEGIN {print (now - t0) / 1e9 + 0.1}')
    sleep 0.5
    for o in HEADLESS-1 HEADLESS-2; do shot "$o" "$work/$name-$o-later.png"; done
    times=()
    for output in HEADLESS-1:640:360 HEADLESS-2:800:600; do
        IFS=: read -r o w h <<<"$output"
        expect_scene "$name" "$o" "$w" "$h" "$age"
        times+=("$scene_at")
        # It goes on moving: frames of the scene half a second apart differ by 0.02 or more.
        difference=$(compare -metric MAE "$work/$name-$o.png" "$work/$name-$o-later.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
        awk -v d="$difference" 'BEGIN {exit !(d > 0.005)}' &&
            pass "$name: $o moves (mean difference $difference from the shot half a second before)" ||
            fail "$name: $o does not move: the shot half a second later differs from the one before by $difference"
    done
    # Every surface is drawn for the same moment: shot together, the outputs show frames
    # close in time (the shots are a few hundredths of a second apart, a frame under the
    # sanitizers takes up to a tenth, the reference frames are a tenth apart).
    if [ -n "${times[0]}" ] && [ -n "${times[1]}" ]; then
        awk -v a="${times[0]}" -v b="${times[1]}" 'BEGIN {d = a - b; exit !(d <= 0.5 && d >= -0.5)}' &&
            pass "$name: the outputs show the same moment (frames at ${times[0]} s and ${times[1]} s)" ||
            fail "$name: shot together, HEADLESS-1 shows the frame at ${times[0]} s and HEADLESS-2 the one at ${times[1]} s"
    fi
    end_run "$name"
done <<'RUNS'
layer||layer
xdg|xdg|xdg
RUNS

# --wayland goes to the compositor even with an X display set.
start_wl_saver forced DISPLAY="$DISPLAY" --wayland --fps
wait_surfaces forced 20 HEADLESS-1 HEADLESS-2 &&
    pass "--wayland with an X display set: both outputs covered ($(wayland_reports forced | awk '{print $1}' | sort -u | tr '\n' ' '))" ||
    fail "--wayland with an X display set: not both outputs reported; output: $(run_output forced)"
end_run forced

# --- Input ------------------------------------------------------------------------------
# input WHAT: a key (a virtual keyboard's space), or the pointer helper's "move DX DY",
# "click" or "wheel", as the user in the session.
input() {
    if [ "$1" = key ]; then
        as_wl_user wtype -s 400 -k space
    else
        # shellcheck disable=SC2086
        as_wl_user "$pointer" $1
    fi
}

# name|the steps, each "WHAT:runs" (the run goes on drawing) or "WHAT:ends" (it ends with 0)
while IFS='|' read -r name steps; do
    start_wl_saver "$name" --fps
    if ! wait_surfaces "$name" 20 HEADLESS-1 HEADLESS-2 || ! wait_report "$name" 0 20; then
        fail "$name: the run did not get to its frames; output: $(run_output "$name")"
        end_run "$name"
        continue
    fi
    IFS=, read -ra list <<<"$steps"
    for step in "${list[@]}"; do
        what=${step%:*}
        input "$what" >"$work/input.out" 2>&1 || fail "$name: $what: the input tool failed: $(cat "$work/input.out")"
        if [ "${step##*:}" = runs ]; then
            # Two more reports: a second of frames after the input has come and gone.
            count=$(reports "$name")
            if wait_report "$name" $((count + 1)) 10 && kill -0 "$pid" 2>/dev/null; then
                pass "$name: $what: the run goes on drawing"
            else
                wait_exit "$pid" 1
                fail "$name: $what: the run stopped drawing (exit: $code); output: $(run_output "$name")"
                break
            fi
        else
            wait_exit "$pid" 10
            [ "$code" = 0 ] && pass "$name: $what ends the run with 0" ||
                fail "$name: $what: the run's exit is $code; output: $(run_output "$name")"
        fi
    done
    kill -0 "$pid" 2>/dev/null && end_run "$name"
done <<'RUNS'
pointer|move 40 30:runs,wheel:runs,click:ends
key|key:ends
RUNS

# SIGTERM during the wait for the next frame: one frame a second, signalled 300 ms after
# a report (which follows a frame), so a run that finished its wait first would take
# about 700 ms. The leak check at exit has the other runs; here only the time counts.
# The program ends within 100 ms; the sanitized build has prompt_end.sh's bound for a
# signal in the frame wait, 350 ms, for its exit alone took 120 ms on a busy machine.
term_limit_ms=100
ldd "$exe" 2>/dev/null | grep -q libasan && term_limit_ms=350
start_wl_saver term ASAN_OPTIONS=detect_leaks=0 --max-fps 1 --fps
if wait_surfaces term 20 HEADLESS-1 HEADLESS-2 && wait_report term 1 20; then
    sleep 0.3
    signal_and_time TERM
    [ "$code" = 0 ] && [ "$ms" -le $term_limit_ms ] && pass "SIGTERM ends the run with 0 after $ms ms" ||
        fail "SIGTERM: code $code after $ms ms (at most $term_limit_ms)"
    # --max-fps 1 holds the frames to about one a second.
    rates=$(awk '/frames in/ {printf "%.2f ", $2 / $5}' "$work/term.out")
    awk -v r="$rates" 'BEGIN {n = split(r, a, " "); for (i = 1; i <= n; i++) if (a[i] > 1.5) exit 1; exit n == 0}' &&
        pass "--max-fps 1: frames a second $rates" || fail "--max-fps 1: frames a second $rates"
else
    fail "SIGTERM: the run did not get to its frames; output: $(run_output term)"
    end_run term
fi

# --- An output added during the run -------------------------------------------------------
# A new monitor still bare after a few seconds is what a user would notice; it is
# covered in under a second on a quiet machine.
added_limit_ms=4000
start_wl_saver added --fps
if wait_surfaces added 20 HEADLESS-1 HEADLESS-2 && wait_report added 0 20; then
    new=HEADLESS-3
    t0=$(date +%s%3N)
    add_output || fail "added output: sway made none"
    # First the report (cheap to look at), then shots until one shows no background; a
    # shot counts from the moment it was asked for.
    reported=
    covered=
    while :; do
        now=$(date +%s%3N)
        [ -z "$reported" ] && last_report added "$new" | grep -qE ' [1-9][0-9]*x[1-9][0-9]* ' &&
            reported=$((now - t0))
        if [ -n "$reported" ] && shot "$new" "$work/added.png" &&
            [ "$(background_pixels "$work/added.png")" = 0 ]; then
            covered=$((now - t0))
            break
        fi
        [ $((now - t0)) -gt $((added_limit_ms * 2)) ] && break
        sleep 0.02
    done
    if [ -n "$covered" ] && [ "$covered" -le $added_limit_ms ]; then
        pass "added output $new: reported after $reported ms, covered within $covered ms (at most $added_limit_ms)"
        expect_report added "$new" 640x360 1 layer
    else
        cp "$work/added.png" /tmp/vestrelle-wayland-added.png 2>/dev/null
        fail "added output $new: reported $([ -n "$reported" ] && echo "after $reported ms" || echo never), $([ -n "$covered" ] && echo "covered after $covered ms" || echo "never covered") (at most $added_limit_ms); last report \"$(last_report added "$new")\""
    fi
    end_run added
else
    fail "added output: the run did not get to its frames; output: $(run_output added)"
    end_run added
fi

# --- The idle daemon ---------------------------------------------------------------------
# The daemon starts the program after a second of idleness; a later timeout, three
# seconds after that, must still fire while the scene runs (a surface holding an idle
# inhibitor would stop it).
later=$wl_runtime/later-timeout
start_wl idle swayidle timeout 1 "exec '$exe' --fps >'$wl_runtime/idle-saver.out' 2>&1" \
    timeout 4 "touch '$later'"
idle=$pid
saver=
for ((i = 0; i < 200; i++)); do
    [ -z "$saver" ] && saver=$(for p in $(wl_session_pids); do
        [ "$(cat "/proc/$p/comm" 2>/dev/null)" = vestrelle ] && echo "$p"; done | head -n 1)
    [ -e "$later" ] && break
    sleep 0.05
done
if [ ! -e "$wl_runtime/idle-saver.out" ]; then
    fail "idle daemon: the first timeout did not fire; daemon: $(tail -n 3 "$work/idle.out")"
elif [ -z "$saver" ]; then
    fail "idle daemon: the program it started did not stay; program: $(head -c 300 "$wl_runtime/idle-saver.out") $(other_instances)"
elif [ ! -e "$later" ]; then
    fail "idle daemon: the later timeout did not fire within 10 s while the scene ran; program: $(tail -n 3 "$wl_runtime/idle-saver.out")"
elif ! kill -0 "$saver" 2>/dev/null; then
    fail "idle daemon: the program had ended before the later timeout; program: $(tail -n 3 "$wl_runtime/idle-saver.out")"
elif ! grep -q '^vestrelle: wayland: ' "$wl_runtime/idle-saver.out"; then
    fail "idle daemon: the program it started covered no output; program: $(tail -n 3 "$wl_runtime/idle-saver.out")"
else
    pass "idle daemon: the later timeout fires while the scene it started runs"
fi
# The daemon first, or it starts the program again; then the program, until it is gone
# (the next run would meet its instance guard).
kill "$idle" 2>/dev/null
wait_exit "$idle" 5
if [ -n "$saver" ]; then
    kill "$saver" 2>/dev/null
    for ((i = 0; i < 100; i++)); do kill -0 "$saver" 2>/dev/null || break; sleep 0.05; done
fi

# --- An output taken away during the run ---------------------------------------------------
# In a nested sway (wayland_lib.sh): when WL-2 goes, WL-1's window, and so the output,
# grows to the width of both. The run goes on drawing, covers WL-1 at its new size, and
# ends with 0 on SIGTERM (under the sanitizers: nothing of WL-2's used after it went, no
# leak).
if start_nested_sway; then
    start_wl_saver removed --fps
    if wait_surfaces removed 20 WL-1 WL-2 && wait_report removed 1 20; then
        first=$(last_report removed WL-1)
        remove_nested_output WL-2
        count=$(reports removed)
        if wait_report removed $((count + 1)) 10 && kill -0 "$pid" 2>/dev/null; then
            pass "removed output: the run goes on drawing after WL-2 went"
        else
            fail "removed output: the run stopped drawing after WL-2 went; output: $(run_output removed)"
        fi
        # WL-1 reported at its new size, and no background in its shot.
        for ((i = 0; i < 50; i++)); do
            read -r _ w h _ < <(wl_outputs | awk '$1 == "WL-1"')
            covered=no
            [ "$(wl_outputs | awk '{print $1}' | tr '\n' ' ')" = "WL-1 " ] &&
                [ "$(last_report removed WL-1 | awk '{print $2}')" = "${w}x$h" ] &&
                shot WL-1 "$work/removed.png" && [ "$(background_pixels "$work/removed.png")" = 0 ] &&
                covered=yes && break
            sleep 0.1
        done
        [ $covered = yes ] && pass "removed output: WL-1 covered at its new size (\"$first\", then \"$(last_report removed WL-1)\")" ||
            fail "removed output: WL-1 is ${w}x$h, reported as \"$(last_report removed WL-1)\"; outputs: $(wl_outputs | tr '\n' ';')"
        kill -0 "$pid" 2>/dev/null && end_run removed && [ "$code" = 0 ] &&
            pass "removed output: SIGTERM ends the run with 0"
    else
        fail "removed output: the run did not get to its frames; output: $(run_output removed)"
        end_run removed
    fi
    stop_nested_sway
fi

# --- No compositor, no X display -------------------------------------------------------
nowhere=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$nowhere" "$exe" >"$work/nowhere.out" 2>"$work/nowhere.err" &
pid=$!
started+=("$pid")
wait_exit "$pid" 20
lines=$(grep -c . "$work/nowhere.err")
if [ "$code" != running ] && [ "$code" != 0 ] && [ "$lines" = 1 ]; then
    pass "no compositor, no X display: exit $code, \"$(cat "$work/nowhere.err")\""
else
    fail "no compositor, no X display: exit $code, $lines lines: $(head -c 300 "$work/nowhere.err") $(other_instances)"
fi
rm -rf "$nowhere"
finish
