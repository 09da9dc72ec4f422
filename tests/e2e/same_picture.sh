# The same picture on Windows: the Windows frame tool, under Wine, draws the frames that
# the Linux checks draw (the README's picture, the short sequence of the tools' check,
# frames a week and 10^7 s into a run), and each is, pixel by pixel, within 1/255 of the
# Linux frame tool's. Runs with the Windows checks; the Linux frame tool comes from the
# Linux build beside this one (tools/build.sh native, or release).
source "$(dirname "$0")/lib.sh"
[ "$os" = win32 ] || { echo "compares the Windows frame tool with the Linux one: a Windows check"; exit 77; }
windows_tool=$bin/vestrelle-frame.exe
linux_tool=
for build in native release; do
    [ -x "$here/build/$build/bin/vestrelle-frame" ] && { linux_tool=$here/build/$build/bin/vestrelle-frame; break; }
done
[ -f "$windows_tool" ] || { echo "no $windows_tool"; exit 77; }
[ -n "$linux_tool" ] || { echo "no Linux frame tool (tools/build.sh native)"; exit 77; }

# Wine's drive Z: is the Unix root.
windows_path() {
    echo "Z:${1//\//\\}"
}

# Prints "LARGEST COUNT X Y" for two pictures of one size: the largest difference of any
# colour channel (in 1/255), how many pixels differ by more than 1/255 and where the
# largest difference is.
difference() {
    convert "$1" "$2" -compose difference -composite -depth 8 txt:- |
        sed -n '2,$s/^\([0-9]*\),\([0-9]*\):[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p' |
        awk 'BEGIN {largest = 0; count = 0; x = -1; y = -1}
             {m = $3; if ($4 > m) m = $4; if ($5 > m) m = $5
              if (m > 1) count++
              if (m > largest) {largest = m; x = $1; y = $2}}
             END {print largest, count, x, y}'
}

# name|frame tool arguments after the output ones (out: one picture; dir: a sequence)
while IFS='|' read -r name kind args; do
    mkdir -p "$work/linux/$name" "$work/windows/$name"
    if [ "$kind" = out ]; then
        linux_out=(--out "$work/linux/$name/frame_0000.png")
        windows_out=(--out "$(windows_path "$work/windows/$name/frame_0000.png")")
    else
        linux_out=(--out-dir "$work/linux/$name")
        windows_out=(--out-dir "$(windows_path "$work/windows/$name")")
    fi
    # shellcheck disable=SC2086
    "$linux_tool" $args "${linux_out[@]}" >"$work/linux_$name.out" 2>&1 ||
        { fail "$name: the Linux frame tool: $(tail -n 3 "$work/linux_$name.out")"; continue; }
    # shellcheck disable=SC2086
    "$here/cmake/wine_run.sh" "$windows_tool" $args "${windows_out[@]}" >"$work/windows_$name.out" 2>&1
    code=$?
    [ $code = 0 ] || { fail "$name: the Windows frame tool: exit $code, $(tail -n 3 "$work/windows_$name.out")"; continue; }
    frames=0
    for linux_frame in "$work/linux/$name"/frame_*.png; do
        frame=$(basename "$linux_frame")
        windows_frame=$work/windows/$name/$frame
        frames=$((frames + 1))
        [ -f "$windows_frame" ] || { fail "$name: no Windows $frame"; continue; }
        linux_size=$(identify -format '%wx%h' "$linux_frame")
        windows_size=$(identify -format '%wx%h' "$windows_frame")
        [ "$linux_size" = "$windows_size" ] || { fail "$name $frame: $windows_size on Windows, $linux_size on Linux"; continue; }
        read -r largest count x y < <(difference "$linux_frame" "$windows_frame")
        if [ "$count" = 0 ]; then
            pass "$name $frame ($linux_size): Windows within 1/255 of Linux (largest difference $largest/255)"
        else
            fail "$name $frame: $count pixels differ by more than 1/255, the largest $largest/255 at ($x, $y)"
        fi
    done
    windows_frames=$(find "$work/windows/$name" -name 'frame_*.png' | wc -l)
    [ "$frames" -gt 0 ] && [ "$windows_frames" = "$frames" ] ||
        fail "$name: $frames Linux frames, $windows_frames Windows frames"
done <<'FRAMES'
readme|out|--time 2.5 --size 800x450
sequence|dir|--time 1 --size 160x90 --frames 3 --fps 10
week|dir|--time 604800 --size 320x180 --frames 2 --fps 60
ten_million_seconds|dir|--time 10000000 --size 320x180 --frames 2 --fps 60
FRAMES
finish
