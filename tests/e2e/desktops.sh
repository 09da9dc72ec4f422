# The plain full-screen run on GNOME's and Plasma's compositors, each headless in a
# session bus of its own, with no X display in the program's environment (so it takes
# the Wayland route):
#   Mutter 43 (--headless, two virtual monitors): Meta-0 1920 x 1080, set to scale 2
#     through org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig (Mutter offers 2 only on
#     a monitor that large), and Meta-1 640 x 360 at scale 1. Mutter has no layer-shell:
#     the program covers each monitor with a full-screen xdg toplevel.
#   KWin 5.27 (--virtual, two outputs of 640 x 360 in the layout at scale 1.5, so
#     960 x 540 real pixels each): layer surfaces.
# What the compositor reports of its outputs is checked first (Mutter: GetCurrentState;
# KWin: its support information over D-Bus, whose geometry is in the layout, times the
# scale). Then every output must be covered at its real pixels and scale: the program's
# last report for each output (the configure the compositor sent it) must match, and on
# KWin a script run by KWin lists the windows, one of the program's on each output with
# the output's whole geometry. Mutter without the shell lists no windows on D-Bus: there
# the sizes Mutter configured the toplevels with are what is held to its monitors.
# A key ends the run with 0: on Mutter from the virtual keyboard of a remote-desktop
# session (org.gnome.Mutter.RemoteDesktop; its first key only brings the seat's keyboard
# up), on KWin through org_kde_kwin_fake_input, which KWin grants only to a program whose
# desktop entry names the interface (here a copy of Debian's Python, named by an entry in
# the session's own data folder). SIGTERM ends a run with 0. The figures printed: each
# compositor's start, each run's time to its first second of frames, the key's and the
# signal's time to the end of the run.
source "$(dirname "$0")/desktops_lib.sh"
need_tools mutter kwin_wayland
export VESTRELLE_WAYLAND_REPORT=1

start_mutter() {
    start_headless_mutter "1920x1080 640x360" || return 1
    desk_py mutter-scales Meta-0=2 Meta-1=1 >"$work/scales.out" 2>&1 ||
        { fail "Mutter: scales 2 and 1 not taken: $(tail -n 2 "$work/scales.out")"; return 1; }
}

outputs_mutter() { desk_py mutter-monitors; }
key_mutter() { desk_py mutter-key "$pid"; }

# The program's last report for each output it named in run NAME: "WxH SCALE SHELL", one
# a line, sorted.
covered() {
    sed -n 's/^vestrelle: wayland: //p' "$work/$1.out" |
        awk '{last[$1] = $2 " " ($4 + 0) " " $5} END {for (o in last) print last[o]}' | sort
}

# Waits up to SECONDS for run NAME to report EXPECTED (as covered prints it) and to have
# drawn a second of frames; false when it did not, or ended.
wait_covered() {
    local name=$1 expected=$2 seconds=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        [ "$(covered "$name")" = "$expected" ] && [ "$(reports "$name")" -gt 0 ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

run_output() {
    tr '\r' '\n' <"$work/$1.out" | grep -v '^- \|^$' | tail -n 4
}

# windows_kwin NAME: KWin lists a window of run NAME's on each of its outputs, with the
# output's whole geometry.
windows_kwin() {
    local name=$1 lines screen n x y w h geometry missing=
    lines=$(kwin_windows "$name") ||
        { fail "$name: KWin's window list: $(tail -n 2 "$work/script.out")"; return; }
    screen=0
    while read -r n _ _ x y w h; do
        geometry="$x $y $w $h"
        awk -v p="$pid" -v s=$screen -v g="$geometry" '$1 == p && $2 == s && $3 " " $4 " " $5 " " $6 == g {f = 1} END {exit !f}' <<<"$lines" ||
            missing+="$n ($geometry) "
        screen=$((screen + 1))
    done < <(outputs_kwin)
    [ -z "$missing" ] && pass "$name: KWin lists a window of the program's covering each output: $(awk -v p="$pid" '$1 == p {printf "screen %s at %s,%s %sx%s; ", $2, $3, $4, $5, $6}' <<<"$lines")" ||
        fail "$name: KWin lists no window of the program's (pid $pid) filling $missing; its windows: $(tr '\n' ';' <<<"$lines")"
}

# A run that lingers after SIGTERM is what a user would notice. The signal can come
# while a frame is drawn, and a 1920 x 1080 frame takes about 200 ms on llvmpipe, several
# times that under the sanitizers on a busy machine.
term_limit_ms=2000

# name|the shell the program takes there|what the compositor must report: NAME WxH SCALE,
# one output a ";" (WxH in real pixels)
while IFS='|' read -r comp shell expected; do
    expected=$(tr ';' '\n' <<<"$expected")
    t0=$(date +%s%N)
    start_$comp || continue
    started_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    reported=$(outputs_$comp | awk '{print $1, $2, $3}')
    if [ "$reported" = "$expected" ]; then
        pass "$comp (up in $started_ms ms) reports $(tr '\n' ';' <<<"$reported" | sed 's/;$//; s/;/; /g')"
    else
        fail "$comp reports \"$(tr '\n' ';' <<<"$reported")\", not \"$(tr '\n' ';' <<<"$expected")\""
        stop_session
        continue
    fi
    # What each output must get: its real pixels and scale, on the shell named.
    want=$(awk -v shell="$shell" '{print $2, $3 + 0, shell}' <<<"$expected" | sort)
    for end in key term; do
        name=$comp-$end
        t0=$(date +%s%N)
        # (env execs the program: $pid is its own)
        env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" DBUS_SESSION_BUS_ADDRESS="$bus" \
            "$exe" --fps >"$work/$name.out" 2>&1 &
        pid=$!
        started+=("$pid")
        if ! wait_covered "$name" "$want" 60; then
            fail "$name: the outputs are not covered as $(tr '\n' ';' <<<"$want"); reported: $(covered "$name" | tr '\n' ';') output: $(run_output "$name")"
            kill "$pid" 2>/dev/null
            wait_exit "$pid" 10
            continue
        fi
        pass "$name: every output covered at its real pixels, $(covered "$name" | tr '\n' ';' | sed 's/;$//; s/;/; /g'), drawing after $(( ($(date +%s%N) - t0) / 1000000 )) ms"
        [ "$end" = key ] && [ "$comp" = kwin ] && windows_kwin "$name"
        if [ "$end" = key ]; then
            t0=$(date +%s%N)
            key_$comp >"$work/key.out" 2>&1 ||
                fail "$name: the key was not sent: $(tail -n 2 "$work/key.out") $(grep -h 'fake_input' "$work/$comp.log" | tail -n 2)"
            wait_exit "$pid" 10
            ms=$(( ($(date +%s%N) - t0) / 1000000 ))
            keys=$(tail -n 1 "$work/key.out")
            [ "$code" = 0 ] && pass "$name: a key ends the run with 0 ($ms ms from the key tool's start, $keys key(s) sent)" ||
                fail "$name: after a key the run's exit is $code; output: $(run_output "$name")"
        else
            signal_and_time TERM
            [ "$code" = 0 ] && [ "$ms" -le $term_limit_ms ] && pass "$name: SIGTERM ends the run with 0 after $ms ms" ||
                fail "$name: SIGTERM: code $code after $ms ms (at most $term_limit_ms); output: $(run_output "$name")"
        fi
        [ "$code" = running ] && { kill -9 "$pid" 2>/dev/null; wait_exit "$pid" 5; }
    done
    stop_session
done <<'DESKTOPS'
mutter|xdg|Meta-0 1920x1080 2;Meta-1 640x360 1
kwin|layer|Virtual-0 960x540 1.5;Virtual-1 960x540 1.5
DESKTOPS
finish
