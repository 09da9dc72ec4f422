# The self-timed run ("--idle 2s") on two compositors, each with the idle source it
# offers: sway 1.7 (org_kde_kwin_idle; activity is a wtype key) and KWin 5.27 --virtual
# (ext-idle-notify-v1; activity is a key through org_kde_kwin_fake_input). On both,
# another program's idle inhibitor is vestrelle_wl_idle_inhibit, a small window that
# holds one. One table of rows per compositor:
#   idle        nothing held: the scene shows about the delay after the start
#   activity    a key while it shows hides it at once, and it shows again a delay later
#   term-shown  SIGTERM while it shows ends the run and its scene with 0
#   inhibitor   held from before the start: nothing shows for the delay and 2 s more;
#               released, the scene shows about a delay later
#   term-wait   SIGTERM while waiting ends the run with 0
#   usr1        SIGUSR1 while waiting shows the scene at once; a key hides it
# "Shown" is what the compositor holds: on sway, grim's shots of both outputs show none
# of the background; on KWin, a script lists the run's child's windows covering both
# outputs. "Hidden": the child is gone and the background is bare again (sway), no
# window of the child's is left (KWin). Then, on sway, the run shows and hides through
# SIGUSR1 and a key for as many cycles as fit the budget (200 at most), and its
# resident set and open descriptors after the last cycle are held to those after the
# first. Every row prints what it measured.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/desktops_lib.sh"
trap 'cleanup; desk_cleanup; wl_cleanup' EXIT
need_tools kwin_wayland
inhibit_exe=$bin/vestrelle_wl_idle_inhibit
[ -x "$inhibit_exe" ] || { fail "no $inhibit_exe (built with the tests)"; finish; }

# The delay of every row, in seconds.
delay=2
# A scene that shows more than this late after the delay is one a user waits for. The
# run's child starts llvmpipe and the sanitizers first, so its surfaces come later than
# the resident's decision: they get a bound of their own.
late_ms=1000
covered_ms=8000
# A scene that stays after a key, or a run that lingers after SIGTERM, is what a user
# notices. The aim is 100 ms; the bound leaves room for a busy machine.
gone_ms=1000
# The time a key takes to arrive: wtype waits 400 ms before its key (clients bind the new
# keyboard meanwhile), KWin's key client starts a Python first.
key_allowance_ms=1500
# The show-hide cycles on sway: at most this many, within this many seconds (200 took
# 154 s here; VESTRELLE_IDLE_CYCLE_SECONDS gives them less for a quick look).
cycles_max=200
cycles_seconds=${VESTRELLE_IDLE_CYCLE_SECONDS:-240}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The run's child (the scene), or "" when it has none.
child_of() {
    ps -o pid= --ppid "$1" 2>/dev/null | awk 'NR == 1 {print $1}'
}

# How many times run NAME said LINE ("showing", "hidden").
said() {
    grep -c "^vestrelle: idle: $2\$" "$work/$1.out"
}

# The moment process PID started, in ms on now_ms's clock (to the kernel's tick): a
# check that looked elsewhere meanwhile still reads when the scene came.
started_at() {
    local ticks up
    ticks=$(awk '{print $22}' "/proc/$1/stat" 2>/dev/null) || return 1
    up=$(awk '{print $1}' /proc/uptime)
    echo $(( $(now_ms) - $(awk -v u="$up" -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%d", (u - t / hz) * 1000}') ))
}

# Waits up to MS for $pid (run NAME) to have a child and to have said "showing" more
# than COUNT times; sets $child and $at (the moment the child started, in ms). False
# when it did not.
wait_showing() {
    local name=$1 count=$2 limit=$(( $(now_ms) + $3 ))
    while [ "$(now_ms)" -le $limit ]; do
        child=$(child_of "$pid")
        if [ -n "$child" ] && [ "$(said "$name" showing)" -gt "$count" ]; then
            at=$(started_at "$child") || at=$(now_ms)
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.02
    done
    return 1
}

# Waits up to MS for process CHILD to end and run NAME to have said "hidden" more than
# COUNT times; sets $at. False when it did not.
wait_hidden() {
    local name=$1 count=$2 limit=$(( $(now_ms) + $3 ))
    while [ "$(now_ms)" -le $limit ]; do
        if ! kill -0 "$child" 2>/dev/null && [ "$(said "$name" hidden)" -gt "$count" ]; then
            at=$(now_ms)
            return 0
        fi
        sleep 0.02
    done
    return 1
}

# Whether nothing shows for MS: no child, no "showing".
stays_hidden() {
    local name=$1 limit=$(( $(now_ms) + $2 ))
    while [ "$(now_ms)" -le $limit ]; do
        [ -z "$(child_of "$pid")" ] && [ "$(said "$name" showing)" = 0 ] || return 1
        sleep 0.05
    done
    return 0
}

# --- Each compositor's start, run, inhibitor, key, and what it holds ---------------

# sway's outputs and their pixels.
sway_outputs="HEADLESS-1 230400
HEADLESS-2 480000"

start_sway_session() { start_sway; }
start_kwin_session() { start_kwin || finish; }

# The run's buses: KWin's session bus on KWin, none on sway, and no system bus: the rows
# are about what the compositor says, not about logind's inhibitors.
no_bus=unix:path=$work/no-bus
run_sway() {
    local name=$1; shift
    start_wl_saver "$name" DBUS_SESSION_BUS_ADDRESS="$no_bus" DBUS_SYSTEM_BUS_ADDRESS="$no_bus" "$@"
}
run_kwin() {
    local name=$1; shift
    # (env execs the program: $pid is its own)
    env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" DBUS_SESSION_BUS_ADDRESS="$bus" \
        DBUS_SYSTEM_BUS_ADDRESS="$no_bus" "$exe" "$@" >"$work/$name.out" 2>&1 &
    pid=$!
    started+=("$pid")
}

inhibit_sway() { start_wl inhibitor "$inhibit_exe"; }
inhibit_kwin() {
    env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" "$inhibit_exe" >"$work/inhibitor.out" 2>&1 &
    pid=$!
    started+=("$pid")
}

key_sway() { as_wl_user wtype -s 400 -k space; }
# key_kwin comes from desktops_lib.sh.

# Sway holds the scene when neither output shows any of its background.
holds_sway() {
    local output n
    while read -r output _; do
        shot "$output" "$work/shot.png" && n=$(background_pixels "$work/shot.png") || return 1
        [ "$n" = 0 ] || return 1
    done <<<"$sway_outputs"
}
# ...and nothing of it when each output shows all of its background.
bare_sway() {
    local output all n
    while read -r output all; do
        shot "$output" "$work/shot.png" && n=$(background_pixels "$work/shot.png") || return 1
        [ "$n" = "$all" ] || return 1
    done <<<"$sway_outputs"
}

listings=0
# KWin holds the scene when its window list has a window of the child's filling each
# output, and nothing of it when it lists none of the child's.
holds_kwin() {
    local lines screen n x y w h
    listings=$((listings + 1))
    lines=$(kwin_windows "idle$listings") || return 1
    screen=0
    while read -r n _ _ x y w h; do
        awk -v p="$child" -v s=$screen -v g="$x $y $w $h" '$1 == p && $2 == s && $3 " " $4 " " $5 " " $6 == g {f = 1} END {exit !f}' <<<"$lines" ||
            return 1
        screen=$((screen + 1))
    done < <(outputs_kwin)
    [ $screen -gt 0 ]
}
bare_kwin() {
    local lines
    listings=$((listings + 1))
    lines=$(kwin_windows "idle$listings") || return 1
    ! awk -v p="$child" '$1 == p {f = 1} END {exit !f}' <<<"$lines"
}

# Waits up to MS for the compositor to hold the scene; sets $at.
wait_holds() {
    local comp=$1 limit=$(( $(now_ms) + $2 ))
    while [ "$(now_ms)" -le $limit ]; do
        holds_$comp && { at=$(now_ms); return 0; }
        sleep 0.1
    done
    return 1
}

# Stops run $pid (and its scene) when a row leaves it running.
stop_run() {
    kill "$pid" 2>/dev/null
    wait_exit "$pid" 5
    [ "$code" = running ] && { kill -9 "$pid" 2>/dev/null; wait_exit "$pid" 2; }
    [ -n "${child:-}" ] && kill -9 "$child" 2>/dev/null
    child=
}

last_lines() {
    grep -v '^$' "$work/$1.out" | tail -n 3 | tr '\n' ' '
}

# --- The rows -------------------------------------------------------------------------

# Starts run NAME; checks the source it names. Sets $t0, the start.
start_run() {
    local comp=$1 name=$2 source=$3
    shift 3
    t0=$(now_ms)
    run_$comp "$name" --idle "${delay}s" "$@"
    idle_source_named "$name" "$source" ||
        fail "$name: the run does not name $source as its source: $(last_lines "$name")"
}

# Row idle, then activity and term-shown on the same run.
rows_idle() {
    local comp=$1 source=$2 name=$1-idle key_ms shown_ms
    start_run "$comp" "$name" "$source"
    if ! wait_showing "$name" 0 $((delay * 1000 + late_ms + 2000)); then
        fail "$comp idle: no scene $((delay * 1000 + late_ms + 2000)) ms after the start: $(last_lines "$name")"
        stop_run
        return
    fi
    shown_ms=$((at - t0))
    if [ $shown_ms -ge $((delay * 1000 - 200)) ] && [ $shown_ms -le $((delay * 1000 + late_ms)) ]; then
        pass "$comp idle: the scene shows $shown_ms ms after the start (delay $((delay * 1000)) ms)"
    else
        fail "$comp idle: the scene shows $shown_ms ms after the start, not within $late_ms ms after $((delay * 1000)) ms"
    fi
    wait_holds "$comp" $covered_ms && pass "$comp idle: the compositor holds the scene on every output $((at - t0)) ms after the start" ||
        fail "$comp idle: the compositor does not hold the scene on every output $covered_ms ms after it showed"

    # activity
    local before_shown before_hidden
    before_shown=$(said "$name" showing)
    before_hidden=$(said "$name" hidden)
    key_ms=$(now_ms)
    key_$comp >"$work/key.out" 2>&1 || fail "$comp activity: the key was not sent: $(tail -n 2 "$work/key.out")"
    if wait_hidden "$name" "$before_hidden" $((key_allowance_ms + gone_ms)); then
        local hidden_ms=$((at - key_ms))
        pass "$comp activity: the scene is gone $hidden_ms ms after the key tool started (its key comes some hundred ms later)"
        bare_$comp && pass "$comp activity: the compositor holds nothing of the scene" ||
            fail "$comp activity: the compositor still holds some of the scene"
        local gone=$at
        if wait_showing "$name" "$before_shown" $((delay * 1000 + late_ms + 2000)); then
            shown_ms=$((at - gone))
            [ $shown_ms -ge $((delay * 1000 - key_allowance_ms)) ] && [ $shown_ms -le $((delay * 1000 + late_ms)) ] &&
                pass "$comp activity: shown again $shown_ms ms after it was hidden" ||
                fail "$comp activity: shown again $shown_ms ms after it was hidden, not about $((delay * 1000)) ms"
        else
            fail "$comp activity: not shown again: $(last_lines "$name")"
        fi
    else
        fail "$comp activity: the scene is still there $((key_allowance_ms + gone_ms)) ms after the key: $(last_lines "$name")"
    fi

    # term-shown
    child=$(child_of "$pid")
    if [ -z "$child" ]; then
        fail "$comp term-shown: no scene to end"
        stop_run
        return
    fi
    local scene=$child
    signal_and_time TERM
    if [ "$code" = 0 ] && [ "$ms" -le $gone_ms ] && ! kill -0 "$scene" 2>/dev/null; then
        pass "$comp term-shown: SIGTERM ends the run and its scene with 0 after $ms ms"
    else
        fail "$comp term-shown: SIGTERM: code $code after $ms ms (at most $gone_ms), scene $(kill -0 "$scene" 2>/dev/null && echo running || echo gone): $(last_lines "$name")"
    fi
    [ "$code" = running ] && stop_run
    kill -9 "$scene" 2>/dev/null
    child=
}

rows_inhibitor() {
    local comp=$1 source=$2 name=$1-inhibitor holder released i
    inhibit_$comp
    holder=$pid
    for ((i = 0; i < 100; i++)); do
        grep -q '^holding$' "$work/inhibitor.out" && break
        kill -0 "$holder" 2>/dev/null || break
        sleep 0.05
    done
    grep -q '^holding$' "$work/inhibitor.out" ||
        { fail "$comp inhibitor: the helper holds no inhibitor: $(tail -n 2 "$work/inhibitor.out")"; kill "$holder"; return; }
    start_run "$comp" "$name" "$source"
    if stays_hidden "$name" $((delay * 1000 + 2000)); then
        pass "$comp inhibitor: nothing shows for $((delay * 1000 + 2000)) ms while another program holds an inhibitor"
    else
        fail "$comp inhibitor: the scene showed $(( $(now_ms) - t0 )) ms after the start although an inhibitor is held"
    fi
    kill "$holder"
    released=$(now_ms)
    wait_exit "$holder" 5
    if wait_showing "$name" "$(said "$name" showing)" $((delay * 1000 + late_ms + 2000)); then
        local shown_ms=$((at - released))
        [ $shown_ms -ge $((delay * 1000 - 500)) ] && [ $shown_ms -le $((delay * 1000 + late_ms)) ] &&
            pass "$comp inhibitor: released, the scene shows $shown_ms ms later" ||
            fail "$comp inhibitor: released, the scene shows $shown_ms ms later, not about $((delay * 1000)) ms"
        wait_holds "$comp" $covered_ms && pass "$comp inhibitor: the compositor holds the scene $((at - released)) ms after the release" ||
            fail "$comp inhibitor: the compositor does not hold the scene on every output"
    else
        fail "$comp inhibitor: released, no scene within $((delay * 1000 + late_ms + 2000)) ms: $(last_lines "$name")"
    fi
    stop_run
}

rows_wait() {
    local comp=$1 source=$2 name=$1-term-wait
    start_run "$comp" "$name" "$source"
    signal_and_time TERM
    [ "$code" = 0 ] && [ "$ms" -le $gone_ms ] &&
        pass "$comp term-wait: SIGTERM while waiting ends the run with 0 after $ms ms" ||
        fail "$comp term-wait: SIGTERM while waiting: code $code after $ms ms (at most $gone_ms): $(last_lines "$name")"
    [ "$code" = running ] && stop_run

    name=$comp-usr1
    start_run "$comp" "$name" "$source"
    local sent=$(now_ms)
    kill -USR1 "$pid"
    if wait_showing "$name" 0 $late_ms; then
        pass "$comp usr1: SIGUSR1 $((sent - t0)) ms after the start shows the scene $((at - sent)) ms later"
        # The key comes a moment later, as a user's would: the source counts activity
        # after half a second of quiet (none has come since the start).
        sleep 1
        local key_ms=$(now_ms)
        key_$comp >"$work/key.out" 2>&1 || fail "$comp usr1: the key was not sent: $(tail -n 2 "$work/key.out")"
        wait_hidden "$name" 0 $((key_allowance_ms + gone_ms)) &&
            pass "$comp usr1: a key hides it $((at - key_ms)) ms after the key tool started" ||
            fail "$comp usr1: the scene is still there $((key_allowance_ms + gone_ms)) ms after the key: $(last_lines "$name")"
    else
        fail "$comp usr1: SIGUSR1 shows no scene within $late_ms ms: $(last_lines "$name")"
    fi
    stop_run
}

# The show-hide cycles: SIGUSR1 shows, a key hides; RSS (kB) and descriptors of the
# resident after the first cycle and after the last.
rows_cycles() {
    local comp=$1 source=$2 name=$1-cycles n=0 end first_rss first_fds rss fds t
    # A resident that grows by this much over the cycles would grow without end.
    local rss_limit_kb=2048
    start_run "$comp" "$name" "$source"
    t=$(now_ms)
    end=$((t + cycles_seconds * 1000))
    while [ $n -lt $cycles_max ] && [ "$(now_ms)" -lt $end ]; do
        kill -USR1 "$pid"
        wait_showing "$name" $n 5000 || { fail "$comp cycles: cycle $((n + 1)) shows nothing: $(last_lines "$name")"; break; }
        key_$comp >/dev/null 2>&1
        wait_hidden "$name" $n 5000 || { fail "$comp cycles: cycle $((n + 1)) does not hide: $(last_lines "$name")"; break; }
        n=$((n + 1))
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
        fds=$(ls "/proc/$pid/fd" | wc -l)
        [ $n = 1 ] && { first_rss=$rss; first_fds=$fds; }
    done
    t=$(( $(now_ms) - t ))
    if [ $n -ge 2 ]; then
        echo "$comp cycles: $n show-hide cycles in $t ms ($((t / n)) ms each); after the first: $first_rss kB resident, $first_fds descriptors; after the last: $rss kB, $fds descriptors"
        [ $((rss - first_rss)) -le $rss_limit_kb ] && [ "$fds" = "$first_fds" ] &&
            pass "$comp cycles: after $n cycles the resident holds $((rss - first_rss)) kB and $((fds - first_fds)) descriptors more than after the first" ||
            fail "$comp cycles: after $n cycles the resident holds $((rss - first_rss)) kB (at most $rss_limit_kb) and $((fds - first_fds)) descriptors (none) more than after the first"
        [ $n -lt $cycles_max ] && echo "$comp cycles: $cycles_max cycles do not fit $cycles_seconds s here; $n did"
    else
        fail "$comp cycles: only $n cycle(s)"
    fi
    stop_run
}

# compositor|the idle source it offers
while IFS='|' read -r comp source; do
    t=$(now_ms)
    start_${comp}_session
    echo "$comp: up in $(( $(now_ms) - t )) ms"
    rows_idle "$comp" "$source"
    rows_inhibitor "$comp" "$source"
    rows_wait "$comp" "$source"
    [ "$comp" = sway ] && rows_cycles "$comp" "$source"
    [ "$comp" = kwin ] && stop_session
done <<'COMPOSITORS'
sway|org_kde_kwin_idle
kwin|ext-idle-notify-v1
COMPOSITORS
finish
