#!/usr/bin/env bash
# The way from process start to the first frame of the scene shown, stage by stage, in
# the real program: bench/first_frame.sh [N] [BUILD]...
# Runs BUILD/bin/vestrelle (build/release unless told) N times (5 unless told) full
# screen on $DISPLAY and N times in a 640 x 360 host window (--window-id), in turn, each
# run with the first-frame trace preloaded (BUILD/lib/libvestrelle-first-frame-trace.so,
# see bench/first_frame_trace.c) and ended right after the scene's first swap; prints
# for each case the median and the range of each stage, in milliseconds. With several
# builds (before and after a change) their runs take turns, so that the machine's load
# falls on all of them alike, and each gets its tables.
# Needs an X display without a window manager of its own choosing in the way (Xvfb).
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$here/build/release")
for build in "${builds[@]}"; do
  for file in bin/vestrelle lib/libvestrelle-first-frame-trace.so bin/vestrelle-first-frame-host; do
    [ -e "$build/$file" ] || { echo "first_frame: $build/$file missing (tools/build.sh release)" >&2; exit 2; }
  done
done
host_bin=${builds[0]}/bin/vestrelle-first-frame-host
[ -n "${DISPLAY:-}" ] || { echo "first_frame: no DISPLAY" >&2; exit 2; }
# Full screen goes to the X display even in a Wayland session.
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW

work=$(mktemp -d)
host_pid=
writer_pid=
cleanup() {
  [ -z "$writer_pid" ] || kill "$writer_pid" 2>/dev/null || true
  [ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The host: a plain window of another process, as a screensaver daemon's.
mkfifo "$work/host.in"
: >"$work/host.out"
"$host_bin" 640 360 <"$work/host.in" >"$work/host.out" 2>&1 &
host_pid=$!
sleep 600 >"$work/host.in" &
writer_pid=$!
host=
for ((i = 0; i < 50; i++)); do
  host=$(awk '/^window/ {print $2; exit}' "$work/host.out")
  [ -n "$host" ] && break
  sleep 0.1
done
[ -n "$host" ] || { echo "first_frame: the host window did not appear" >&2; exit 1; }

# One run of build B: the trace's lines in $work/B.CASE.RUN. Swap 1 is the window
# library's black clear of the new window; swap 2 is the scene's first frame. /s (full
# screen, the mode given) skips the single-instance guard that a run without arguments
# has.
run() {
  local b=$1 case=$2 n=$3
  shift 3
  VESTRELLE_TRACE_SWAP=2 VESTRELLE_TRACE_EXIT=1 LD_PRELOAD="${builds[b]}/lib/libvestrelle-first-frame-trace.so" \
    bash -c 'VESTRELLE_TRACE_T0=$EPOCHREALTIME exec "$@"' run "${builds[b]}/bin/vestrelle" "$@" \
    2>"$work/$b.$case.$n" >/dev/null || true
}
for ((n = 1; n <= runs; n++)); do
  for ((b = 0; b < ${#builds[@]}; b++)); do
    run "$b" full "$n" /s
    run "$b" hosted "$n" --window-id "$host"
    sleep 0.2
  done
done

python3 - "$work" "$runs" "${builds[@]}" <<'EOF'
import statistics, sys

work, runs, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]

def read(path):
    events = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 7 and parts[0] == "first-frame-trace":
            begin, end, count, total, last = map(float, (parts[2], parts[3], parts[4], parts[5], parts[6]))
            events[parts[1]] = dict(begin=begin, end=end, count=count, total=total, last=last)
    return events

def stages(e):
    """The stages of one run, in ms, or None when it never showed the scene."""
    if "glXSwapBuffers#2" not in e or "glDrawElements" not in e:
        return None
    get = lambda name, key, default=None: e[name][key] if name in e else default
    swap1, swap2 = e["glXSwapBuffers#1"], e["glXSwapBuffers#2"]
    if e["glDrawElements"]["begin"] > swap2["begin"]:
        return None
    x_open = e["XOpenDisplay"]
    gl_open = e["dlopen:libGL.so.1"]["begin"]
    configs = e["glXGetFBConfigs"]["begin"]
    current = e["glXMakeCurrent"]["end"] if "glXMakeCurrent" in e else e["glXMakeContextCurrent"]["end"]
    loader_end = e["getProcAddress:gl"]["last"]
    draw_begin = min(get("glRenderbufferStorageMultisample", "begin", 1e9), e["glViewport"]["begin"])
    s = {}
    s["to main"] = e["main"]["begin"]
    s["main to window library"] = x_open["begin"] - e["main"]["begin"]
    s["X connection (XOpenDisplay)"] = x_open["end"] - x_open["begin"]
    s["window library start"] = gl_open - x_open["end"]
    s["GL driver load (libGL, DRI, GLX)"] = configs - gl_open
    s["window and context"] = current - configs
    s["  of it: context creation"] = e["glXCreateContextAttribsARB"]["total"]
    s["  of it: first make-current"] = get("glXMakeCurrent", "end", 0) - get("glXMakeCurrent", "begin", 0)
    s["library's black clear, swap 1"] = swap1["end"] - current
    s["entry points, fixed state"] = loader_end - swap1["end"]
    s["scene build"] = draw_begin - loader_end
    s["  of it: shader compile+link"] = get("glCompileShader", "total", 0) + get("glLinkProgram", "total", 0)
    s["  of it: mip-mapped textures"] = get("glTexStorage2D", "total", 0) + get("glTexSubImage2D", "total", 0)
    s["  of it: background's target"] = get("glTexImage2D", "total", 0)
    s["first draw (calls)"] = swap2["begin"] - draw_begin
    s["  of it: hearts' multisample target"] = get("glRenderbufferStorageMultisample", "total", 0)
    s["  of it: draw calls"] = get("glDrawElements", "total", 0) + get("glDrawArrays", "total", 0)
    s["  of it: resolve (blit)"] = get("glBlitFramebuffer", "total", 0)
    s["first swap of the scene"] = swap2["end"] - swap2["begin"]
    s["TOTAL: start to scene shown"] = swap2["end"]
    return s

for case, title in (("full", "full screen (/s)"), ("hosted", "640x360 host window (--window-id)")):
    for b, build in enumerate(builds):
        all_runs = [stages(read(f"{work}/{b}.{case}.{n}")) for n in range(1, runs + 1)]
        good = [s for s in all_runs if s]
        print(f"{title}, {build}: {len(good)} of {runs} runs showed the scene")
        if not good:
            continue
        print(f"  {'stage':38} {'median':>8} {'min':>8} {'max':>8}  (ms)")
        for name in good[0]:
            values = [s[name] for s in good]
            print(f"  {name:38} {statistics.median(values):8.1f} {min(values):8.1f} {max(values):8.1f}")
        print()
EOF
