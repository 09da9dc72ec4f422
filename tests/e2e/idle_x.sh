# The self-timed run on plain X, with the server's own idle time (MIT-SCREEN-SAVER) as
# its source and a delay of 2 s: the scene shows on its own after the delay, goes at
# activity and comes back a delay later; a program that keeps resetting the server's
# screen saver (as video players do) holds it off, and the delay counts again from when
# it stops; SIGUSR1 shows it at once; SIGTERM ends the run and its scene, waiting or
# showing. Waiting costs almost nothing, and where the run does not belong it says so.
# Times are printed for every row. The aim is a scene within a second of the delay; the
# bounds are twice that, a delay a user would notice, which a busy machine keeps.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "the self-timed run is Linux's"; exit 77; }
need_tools xdotool xset xprop Xvfb

# The times shown are what a user's build gives: the build without sanitizers when the
# test command made one (their start costs seconds on a busy machine).
[ -x "${VESTRELLE_RELEASE_SAVER:-}" ] && exe=$VESTRELLE_RELEASE_SAVER
N=2
unset WAYLAND_DISPLAY
# No session bus: the check is about the X server's idle time alone.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-bus

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Whether a full-screen window of ours is viewable.
showing() {
    [ -n "$(xdotool search --onlyvisible --name '^Vestrelle$' 2>/dev/null | head -n 1)" ]
}

# Waits up to SECONDS for the scene to be shown (STATE yes) or gone (no); sets $at, the
# moment it was seen so (ms since the epoch). False when it did not come to that.
wait_shown() {
    local state=$1 seconds=$2 end
    end=$(($(now_ms) + seconds * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        if showing; then [ "$state" = yes ] && { at=$(now_ms); return 0; }
        else [ "$state" = no ] && { at=$(now_ms); return 0; }; fi
        sleep 0.02
    done
    return 1
}

# Whether the scene stays away for SECONDS.
stays_hidden() {
    local end=$(($(now_ms) + $1 * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        showing && return 1
        sleep 0.1
    done
    return 0
}

activity() {
    xdotool mousemove $((RANDOM % 400 + 10)) $((RANDOM % 400 + 10))
}

# Between LOW and HIGH (ms), inclusive.
within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }

# Waiting costs nothing: a run of its own on a display of its own (its session's guard is
# apart), with a delay it never reaches, measured over 60 s while the rows below run.
quiet_number=$(free_display_number 140 149) || { echo "no free display number in the 140s"; exit 77; }
Xvfb ":$quiet_number" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
quiet_server=$!
started+=("$quiet_server")
for ((i = 0; i < 50; i++)); do xdpyinfo -display ":$quiet_number" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=:$quiet_number "$exe" --idle 1h >"$work/quiet.out" 2>&1 &
quiet=$!
started+=("$quiet")
sleep 1
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
quiet_start_ticks=$(cpu_ticks "$quiet")
quiet_start=$(now_ms)

# The rows on the check's display.
activity
start_saver idle --idle ${N}s
resident=$pid
t0=$(now_ms)
idle_source_named idle MIT-SCREEN-SAVER || fail "the run did not name MIT-SCREEN-SAVER as its source"
if ! wait_shown yes 6; then
    fail "no inhibitor: not shown within $((N + 4)) s of the last activity"
else
    after=$((at - t0 - N * 1000))
    if wait_screen_change 5; then frame=$(($(now_ms) - t0 - N * 1000)); else frame=never; fi
    if within "$after" -100 2000; then
        pass "no inhibitor: shown ${after} ms after the delay (the scene's frames seen ${frame} ms after it)"
    else
        fail "no inhibitor: shown ${after} ms after the delay"
    fi
fi

t1=$(now_ms)
activity
if wait_shown no 3; then
    gone=$((at - t1))
    if wait_shown yes 6; then
        again=$((at - t1 - N * 1000))
        if [ "$gone" -le 1000 ] && within "$again" -100 2000; then
            pass "activity while shown: hidden after ${gone} ms, shown again ${again} ms after the delay"
        else
            fail "activity while shown: hidden after ${gone} ms, shown again ${again} ms after the delay"
        fi
    else
        fail "activity while shown: hidden after ${gone} ms, not shown again"
    fi
else
    fail "activity while shown: still shown 3 s later"
fi

activity
wait_shown no 3
( while :; do xset s reset; sleep 0.5; done ) &
inhibitor=$!
started+=("$inhibitor")
if stays_hidden $((N + 2)); then
    kill "$inhibitor"; wait "$inhibitor" 2>/dev/null
    released=$(now_ms)
    if wait_shown yes 6; then
        after=$((at - released - N * 1000))
        # The last reset came up to half a second before the release.
        if within "$after" -600 2000; then
            pass "an inhibitor held: not shown for $((N + 2)) s; shown ${after} ms after the delay from its release"
        else
            fail "an inhibitor held: shown ${after} ms after the delay from its release"
        fi
    else
        fail "an inhibitor held: not shown after its release"
    fi
else
    kill "$inhibitor"; wait "$inhibitor" 2>/dev/null
    fail "an inhibitor held: shown while it reset the server's screen saver"
fi

activity
wait_shown no 3
asked=$(now_ms)
kill -USR1 "$resident"
if wait_shown yes 3; then
    shown_after=$((at - asked))
    sleep 0.3
    t2=$(now_ms)
    activity
    if wait_shown no 3 && [ "$shown_after" -le 2000 ]; then
        pass "SIGUSR1 while waiting: shown after ${shown_after} ms; activity hid it after $((at - t2)) ms"
    else
        fail "SIGUSR1 while waiting: shown after ${shown_after} ms, not hidden by activity"
    fi
else
    fail "SIGUSR1 while waiting: not shown within 3 s"
fi

activity
wait_shown no 3
pid=$resident
signal_and_time TERM
if [ "$code" = 0 ] && [ "$ms" -le 1000 ]; then
    pass "SIGTERM while waiting: code 0 after ${ms} ms"
else
    fail "SIGTERM while waiting: code $code after ${ms} ms"
fi

start_saver showing --idle 1h
sleep 1
kill -USR1 "$pid"
if wait_shown yes 5; then
    scene=$(pgrep -P "$pid")
    signal_and_time TERM
    sleep 0.2
    if [ "$code" = 0 ] && [ "$ms" -le 1000 ] && [ -n "$scene" ] && ! showing && ! kill -0 "$scene" 2>/dev/null; then
        pass "SIGTERM while showing: code 0 after ${ms} ms, the scene's process gone with it"
    else
        fail "SIGTERM while showing: code $code after ${ms} ms; the scene's process (${scene:-none}) $(kill -0 "$scene" 2>/dev/null && echo is left || echo ended)"
    fi
else
    fail "SIGTERM while showing: SIGUSR1 showed nothing"
fi

# Where the run does not belong: one line, code 2, nothing shown.
# NAME|ENVIRONMENT AND ARGUMENTS|WHAT THE LINE SAYS
refusals=(
    "no idle source|env -u DISPLAY $exe --idle 2s|no idle source answers (Wayland idle notices"
    "a delay of zero|$exe --idle 0s|\"0s\" after --idle is not a delay"
    "a delay without a unit|$exe --idle 300|\"300\" after --idle is not a delay"
)
for row in "${refusals[@]}"; do
    IFS='|' read -r name command expected <<<"$row"
    $command >"$work/refused.out" 2>&1 &
    pid=$!
    wait_exit "$pid" 5
    if [ "$code" = 2 ] && [ "$(wc -l <"$work/refused.out")" = 1 ] && grep -qF "$expected" "$work/refused.out"; then
        pass "refused, $name: $(cat "$work/refused.out")"
    else
        fail "$name: code $code, said: $(cat "$work/refused.out")"
    fi
done

# A server without the extension is named as such.
bare_number=$(free_display_number 150 159) || { echo "no free display number in the 150s"; exit 77; }
Xvfb ":$bare_number" -screen 0 640x480x24 -nolisten tcp -extension MIT-SCREEN-SAVER >/dev/null 2>&1 &
bare_server=$!
started+=("$bare_server")
for ((i = 0; i < 50; i++)); do xdpyinfo -display ":$bare_number" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=:$bare_number "$exe" --idle 2s >"$work/bare.out" 2>&1 &
pid=$!
wait_exit "$pid" 5
if [ "$code" = 2 ] && grep -q "MIT-SCREEN-SAVER: the X server does not offer it" "$work/bare.out"; then
    pass "refused, a server without MIT-SCREEN-SAVER: $(cat "$work/bare.out")"
else
    fail "a server without MIT-SCREEN-SAVER: code $code, said: $(cat "$work/bare.out")"
fi

# Another self-timed run, and the daemons that start screensavers themselves.
start_saver first --idle 1h
first=$pid
sleep 0.5
"$exe" --idle 2s >"$work/second.out" 2>&1 &
pid=$!
wait_exit "$pid" 5
if [ "$code" = 2 ] && grep -q "a self-timed run already waits in this session" "$work/second.out"; then
    pass "refused, a second self-timed run in the session"
else
    fail "a second self-timed run: code $code, said: $(cat "$work/second.out")"
fi
kill "$first"
wait "$first" 2>/dev/null

# The XScreenSaver daemon announces itself on the root window as this does.
xprop -root -f _SCREENSAVER_VERSION 8s -set _SCREENSAVER_VERSION 6.06
"$exe" --idle 2s >"$work/daemon.out" 2>&1 &
pid=$!
wait_exit "$pid" 5
xprop -root -remove _SCREENSAVER_VERSION
if [ "$code" = 2 ] && grep -q "XScreenSaver runs on this display" "$work/daemon.out"; then
    pass "refused, XScreenSaver running"
else
    fail "XScreenSaver running: code $code, said: $(cat "$work/daemon.out")"
fi
# A process named xss-lock that starts xsecurelock, as a session sets it up.
printf '#!/usr/bin/python3\nimport time\ntime.sleep(30)\n' >"$work/xss-lock"
chmod +x "$work/xss-lock"
"$work/xss-lock" -- xsecurelock &
locker=$!
started+=("$locker")
sleep 0.3
"$exe" --idle 2s >"$work/locker.out" 2>&1 &
pid=$!
wait_exit "$pid" 5
kill "$locker" 2>/dev/null
if [ "$code" = 2 ] && grep -q "xsecurelock runs in this session" "$work/locker.out"; then
    pass "refused, xsecurelock started by xss-lock"
else
    fail "xsecurelock started by xss-lock: code $code, said: $(cat "$work/locker.out")"
fi

# The quiet run's 60 s.
left=$((60000 - ($(now_ms) - quiet_start)))
[ "$left" -gt 0 ] && sleep "$(awk -v ms="$left" 'BEGIN {print ms / 1000}')"
ticks=$(($(cpu_ticks "$quiet") - quiet_start_ticks))
hz=$(getconf CLK_TCK)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$quiet/status")
cpu_ms=$((ticks * 1000 / hz))
if [ "$cpu_ms" -lt 100 ]; then
    pass "waiting 60 s cost ${cpu_ms} ms of CPU time; resident memory ${rss} kB"
else
    fail "waiting 60 s cost ${cpu_ms} ms of CPU time"
fi
finish
