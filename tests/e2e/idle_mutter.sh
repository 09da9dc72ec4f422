# The self-timed run ("--idle 2s") on GNOME's compositor: headless Mutter 43 (one virtual
# monitor, 640 x 360) in a session bus of its own, started with MUTTER_DEBUG_RESET_IDLETIME=1
# so that its idle monitor's ResetIdletime stands for the user's activity. What keeps the
# scene from showing comes from stand-ins (tests/linux_helpers/idle_stand_in.py): GNOME's
# session manager (InhibitedActions bit 8, which Mutter's idle watches honour; started
# before Mutter, which looks for it at its start), logind on a bus of the check's own named
# by DBUS_SYSTEM_BUS_ADDRESS (BlockInhibited with "idle"), Plasma's policy agent
# (HasInhibition(4)) and GNOME's shield (ActiveChanged).
# "Shown" is what the process table and the compositor say: the resident runs a child of
# its own (a vestrelle process), and Mutter configures that child's full-screen surface at
# the monitor's size and scale as Mutter reports them (the child's VESTRELLE_WAYLAND_REPORT
# line); "hidden" is that child gone. After GNOME's shield the scene waits for activity
# (an unlock is some) before it counts the delay again. The
# resident's own words ("vestrelle: idle: showing") are held to it too.
# Each row prints what it measured, in ms from the moment named.
source "$(dirname "$0")/desktops_lib.sh"
need_tools mutter dbus-daemon
export VESTRELLE_WAYLAND_REPORT=1
stand_in=$here/tests/linux_helpers/idle_stand_in.py

# The delay asked for, and what a user would notice: a scene later than a second after
# the delay, or earlier than a quarter second before it; a scene that stays up a second
# after activity or after the shield came; a resident that lingers a second after SIGTERM.
delay_s=2
late_ms=1000
early_ms=250
hide_ms=1000
term_ms=1000

# Each stand-in reads its commands from a FIFO that this shell holds open for reading
# and writing, so that neither side waits for the other to open it.
declare -A feed
for s in session-manager logind policy-agent screen-shield; do
    mkfifo "$desk/$s.in"
    exec {fd}<>"$desk/$s.in"
    feed[$s]=$fd
done

# logind's stand-in lives on a bus of the check's own; the resident takes it for the
# system bus (a real one on the machine would make the rows depend on its inhibitors).
system_bus=unix:path=$desk/system_bus
dbus-daemon --session --nofork --address="$system_bus" >/dev/null 2>&1 &
system_bus_pid=$!
export DBUS_SYSTEM_BUS_ADDRESS=$system_bus
trap 'cleanup; desk_cleanup; kill $system_bus_pid 2>/dev/null' EXIT

# Waits up to five seconds for stand-in NAME to print WORD as its latest line.
stand_in_says() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(tail -n 1 "$work/$1.out" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.05
    done
    fail "stand-in $1 did not say $2: $(tail -n 3 "$work/$1.out" 2>/dev/null)"
    return 1
}

# stand_in NAME on|off: holds or lets go, once its signal is out.
stand_in() {
    echo "$2" >&"${feed[$1]}"
    stand_in_says "$1" "$([ "$2" = on ] && echo held || echo released)"
}

# Starts stand-in NAME in the session; sets $stand_in_pid.
start_stand_in() {
    (exec env DBUS_SESSION_BUS_ADDRESS="$bus" "$py" "$stand_in" "$1" <&"${feed[$1]}" >"$work/$1.out" 2>&1) &
    stand_in_pid=$!
    stand_in_says "$1" ready
}

# GNOME's session manager must be on the bus before Mutter starts.
cat >"$desk/first.sh" <<SH
"$py" "$stand_in" session-manager <"$desk/session-manager.in" >"$work/session-manager.out" 2>&1 &
for i in \$(seq 100); do grep -q ready "$work/session-manager.out" && break; sleep 0.05; done
SH
session_first=$desk/first.sh
t0=$(date +%s%N)
start_headless_mutter 640x360 MUTTER_DEBUG_RESET_IDLETIME=1 || finish
pass "Mutter up in $(( ($(date +%s%N) - t0) / 1000000 )) ms, with the session manager's stand-in: $(tail -n 1 "$work/session-manager.out")"

# The monitor as Mutter reports it: "WxH scale S", as the program's reports say it.
monitor=$(desk_py mutter-monitors | awk 'NR == 1 {print $2, "scale", $3}')
[ "${monitor%% *}" = 640x360 ] || { fail "Mutter reports its monitor as \"$monitor\""; finish; }

exec {tick}<> <(:)
# Sets $now to the time in ms, without starting a process.
clock() { local t=${EPOCHREALTIME/./}; now=$((t / 1000)); }
nap() { read -r -t "$1" -u "$tick"; }

# Sets $child to the resident's child that shows the scene (a vestrelle process), or to
# nothing; reads /proc only, without starting a process.
find_child() {
    local kids= kid comm
    child=
    read -r kids 2>/dev/null <"/proc/$pid/task/$pid/children"
    for kid in $kids; do
        read -r comm 2>/dev/null <"/proc/$kid/comm" && [ "$comm" = vestrelle ] && child=$kid
    done
}

# wait_state shown|hidden SECONDS: waits for the scene to be so; sets $at (ms) when it
# was seen, false when it was not within SECONDS.
wait_state() {
    local until
    clock
    until=$((now + $2 * 1000))
    while :; do
        find_child
        clock
        at=$now
        [ "$1" = shown ] && [ -n "$child" ] && return 0
        [ "$1" = hidden ] && [ -z "$child" ] && return 0
        [ "$now" -ge "$until" ] && return 1
        nap 0.01
    done
}

# Activity for Mutter's idle monitor; sets $act (ms), the moment its call returned.
activity() {
    desk_py mutter-activity || fail "ResetIdletime was refused (is MUTTER_DEBUG_RESET_IDLETIME set?)"
    clock
    act=$now
}

# Variables of the resident's environment besides the session's, VAR=VALUE each.
resident_env=()

# Starts the resident as run NAME and waits for its first line, which must name Mutter's
# idle monitor as its source.
start_resident() {
    name=$1
    # (env execs the program: $pid is its own)
    env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" DBUS_SESSION_BUS_ADDRESS="$bus" \
        "${resident_env[@]}" "$exe" --idle ${delay_s}s >"$work/$name.out" 2>&1 &
    pid=$!
    started+=("$pid")
    idle_source_named "$name" "Mutter's idle monitor" && return 0
    fail "$name: the resident does not name Mutter's idle monitor as its source; output: $(tail -n 4 "$work/$name.out")"
    return 1
}

said() { grep -c "^vestrelle: idle: $1" "$work/$name.out"; }
# The program's reports of a surface configured at the monitor's size and scale.
surfaces() { grep -c "^vestrelle: wayland: [^ ]* $monitor " "$work/$name.out"; }

# expect_shown WHAT FROM: the scene shows about the delay after FROM (ms), neither
# $early_ms before nor $late_ms after; then the resident says so and Mutter configures
# the child's surface at the monitor's size (within ten seconds: the sanitized child's
# start).
expect_shown() {
    local what=$1 from=$2 want=$(( $2 + delay_s * 1000 )) surfaces_before i
    surfaces_before=$(surfaces)
    if ! wait_state shown $((delay_s + 3)); then
        fail "$what: not shown within $((delay_s + 3)) s; output: $(tail -n 4 "$work/$name.out")"
        return 1
    fi
    local took=$((at - from)) started=$at
    for ((i = 0; i < 200; i++)); do
        [ "$(surfaces)" -gt "$surfaces_before" ] && break
        sleep 0.05
    done
    clock
    if [ "$started" -lt $((want - early_ms)) ] || [ "$started" -gt $((want + late_ms)) ]; then
        fail "$what: shown $took ms after it, not about ${delay_s} s"
    else
        pass "$what: shown $took ms after it (delay ${delay_s} s; Mutter configured its surface $((now - want)) ms after the delay)"
    fi
    [ "$(surfaces)" -gt "$surfaces_before" ] && [ "$(said showing)" -gt 0 ] ||
        fail "$what: the child runs, but Mutter configured no 640x360 surface of it or the resident did not say so; output: $(tail -n 4 "$work/$name.out")"
}

# expect_hidden WHAT FROM: the scene goes within $hide_ms of FROM (ms).
expect_hidden() {
    if wait_state hidden 5 && [ $((at - $2)) -le $hide_ms ]; then
        pass "$1: hidden $((at - $2)) ms after it"
    else
        fail "$1: not hidden within $hide_ms ms ($((at - $2)) ms); output: $(tail -n 4 "$work/$name.out")"
    fi
}

# expect_not_shown WHAT SECONDS: no scene for SECONDS.
expect_not_shown() {
    if wait_state shown "$2"; then
        fail "$1: shown although it must not be"
        return 1
    fi
    pass "$1: not shown for $2 s"
}

# expect_term WHAT: SIGTERM ends the resident with 0 within $term_ms, and its child with it.
expect_term() {
    find_child
    local shown=$child
    signal_and_time TERM
    if [ "$code" = 0 ] && [ "$ms" -le $term_ms ]; then
        pass "$1: SIGTERM ends the resident with 0 after $ms ms"
    else
        fail "$1: SIGTERM: code $code after $ms ms (at most $term_ms); output: $(tail -n 4 "$work/$name.out")"
    fi
    [ -n "$shown" ] && kill -0 "$shown" 2>/dev/null && fail "$1: the child $shown outlived the resident"
    [ "$code" = running ] && { kill -9 "$pid" 2>/dev/null; wait_exit "$pid" 5; }
}

# Shown after the delay, hidden by activity and shown again, SIGTERM while shown.
if start_resident plain; then
    activity
    expect_shown "plain: from activity" "$act" &&
        { nap 0.5; activity; expect_hidden "plain: activity while shown" "$act"
          expect_shown "plain: again from that activity" "$act"; }
    expect_term "plain, while shown"
fi

# SIGTERM while waiting.
if start_resident waiting; then
    activity
    nap 0.5
    expect_term "waiting"
fi

# SIGUSR1 while waiting shows at once; activity hides it.
if start_resident usr1; then
    activity
    nap 0.3
    clock
    sent=$now
    kill -USR1 "$pid"
    if wait_state shown 3 && [ $((at - sent)) -le $late_ms ]; then
        pass "usr1: shown $((at - sent)) ms after SIGUSR1"
        nap 0.7
        activity
        expect_hidden "usr1: activity" "$act"
    else
        fail "usr1: not shown within $late_ms ms of SIGUSR1; output: $(tail -n 4 "$work/$name.out")"
    fi
    expect_term "usr1"
fi

# What keeps the scene from showing: held before the resident starts, it shows no scene
# for twice the delay; let go, the scene shows about the delay after (not at once,
# although the session has been idle longer).
# stand-in|what it is
while IFS='|' read -r who what; do
    [ "$who" = session-manager ] || start_stand_in "$who" || continue
    stand_in "$who" on || continue
    if start_resident "held-$who"; then
        activity
        expect_not_shown "$who ($what) held" $((delay_s * 2))
        stand_in "$who" off
        clock
        expect_shown "$who ($what) let go" "$now"
        expect_term "$who"
    fi
    [ "$who" = session-manager ] || { kill "$stand_in_pid" 2>/dev/null; wait "$stand_in_pid" 2>/dev/null; }
done <<'BLOCKERS'
session-manager|GNOME's session inhibitor, which Mutter's idle watches honour
logind|logind's BlockInhibited with idle
policy-agent|Plasma's policy agent, HasInhibition(4)
BLOCKERS

# GNOME's shield hides a shown scene and keeps it away while up; after it, activity
# starts the delay again.
if start_stand_in screen-shield && start_resident shield; then
    activity
    if expect_shown "shield: from activity" "$act"; then
        stand_in screen-shield on
        clock
        expect_hidden "shield: up while shown" "$now"
        expect_not_shown "shield: up" $((delay_s * 2))
        # Down again after an unlock, which is the user's activity.
        stand_in screen-shield off
        activity
        expect_shown "shield: down, then activity" "$act"
    fi
    expect_term "shield"
    # GNOME's own delay (300 s unless set) is longer than the one asked for: nothing said.
    [ "$(said "GNOME blanks")" = 0 ] && pass "shield: GNOME's own delay is longer: nothing said of it" ||
        fail "shield: the resident spoke of GNOME's delay: $(grep 'GNOME blanks' "$work/$name.out")"
fi

# Where GNOME's own delay is not longer than the one asked for, its shield comes first:
# the resident says so once at its start.
mkdir -p "$work/gnome-config/glib-2.0/settings"
printf '[org/gnome/desktop/session]\nidle-delay=uint32 2\n' >"$work/gnome-config/glib-2.0/settings/keyfile"
resident_env=(GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$work/gnome-config")
if start_resident gnome-delay; then
    for ((i = 0; i < 30; i++)); do [ "$(said "GNOME blanks")" -gt 0 ] && break; nap 0.1; done
    if [ "$(said "GNOME blanks the screen after 2 s idle")" = 1 ]; then
        pass "GNOME's delay of 2 s: $(grep 'GNOME blanks' "$work/$name.out")"
    else
        fail "GNOME's delay of 2 s: not said once; output: $(tail -n 4 "$work/$name.out")"
    fi
    expect_term "gnome-delay"
fi
resident_env=()
kill "$stand_in_pid" 2>/dev/null

finish
