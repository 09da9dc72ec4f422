# Labels: quick
# The frame tool refuses a value it cannot take, on either system alike: code 2, one
# line on standard error naming the value (a control character shown as "?"), no
# picture, and no window opened for it. A value at the edge of what it takes still draws.
source "$(dirname "$0")/lib.sh"
if [ "$os" = win32 ]; then
    tool=$bin/vestrelle-frame.exe
else
    tool=$bin/vestrelle-frame
fi
[ -f "$tool" ] || { echo "no $tool"; exit 77; }

# Wine's drive Z: is the Unix root.
tool_path() {
    if [ "$os" = win32 ]; then echo "Z:${1//\//\\}"; else echo "$1"; fi
}

# Runs the tool with ARGS; its standard error goes to $work/err, and $code is its code.
run_tool() {
    if [ "$os" = win32 ]; then
        "$here/cmake/wine_run.sh" "$tool" "$@" >/dev/null 2>"$work/err"
    else
        "$tool" "$@" >/dev/null 2>"$work/err"
    fi
    code=$?
    tr -d '\r' <"$work/err" >"$work/err.txt"
}

mkdir "$work/out"
out=$(tool_path "$work/out/frame.png")
dir=$(tool_path "$work/out")
# WHAT THE LINE NAMES|ARGUMENTS: blank-separated, each read as printf's %b reads it,
# and '' for an empty argument. OUT and DIR stand for a picture and a folder.
while IFS='|' read -r named words; do
    args=()
    for word in $words; do
        case "$word" in
            "''") word= ;;
            OUT) word=$out ;;
            DIR) word=$dir ;;
            *) printf -v word '%b' "$word" ;;
        esac
        args+=("$word")
    done
    run_tool "${args[@]}"
    lines=$(wc -l <"$work/err.txt")
    pictures=$(find "$work/out" -name '*.png' | wc -l)
    if [ "$code" = 2 ] && [ "$lines" = 1 ] && grep -qF -- "vestrelle-frame: $named" "$work/err.txt" &&
        [ "$pictures" = 0 ]; then
        pass "$words: $(cat "$work/err.txt")"
    else
        fail "$words: code $code, $lines lines, $pictures pictures: $(head -c 300 "$work/err.txt")"
    fi
    rm -f "$work/out"/*.png
done <<'REFUSED'
"nan" after --time|--time nan --size 16x9 --out OUT
"inf" after --time|--time inf --size 16x9 --out OUT
"-inf" after --time|--time -inf --size 16x9 --out OUT
"" after --time|--time '' --size 16x9 --out OUT
"1?" after --time|--time 1\x01 --size 16x9 --out OUT
"2.5s" after --time|--time 2.5s --size 16x9 --out OUT
"4294967297x1" after --size|--time 1 --size 4294967297x1 --out OUT
"16x9px" after --size|--time 1 --size 16x9px --out OUT
"4294967297" after --frames|--time 1 --size 16x9 --frames 4294967297 --fps 10 --out-dir DIR
"3x" after --frames|--time 1 --size 16x9 --frames 3x --fps 10 --out-dir DIR
"0" after --fps|--time 1 --size 16x9 --frames 2 --fps 0 --out-dir DIR
"-5" after --fps|--time 1 --size 16x9 --frames 2 --fps -5 --out-dir DIR
"nan" after --fps|--time 1 --size 16x9 --frames 2 --fps nan --out-dir DIR
"inf" after --fps|--time 1 --size 16x9 --frames 2 --fps inf --out-dir DIR
"1e-320" after --fps puts the last of 2 frames at no finite time|--time 1 --size 16x9 --frames 2 --fps 1e-320 --out-dir DIR
REFUSED

# The same rate for a single frame asks for no time but T: it draws.
run_tool --time 1 --size 16x9 --frames 1 --fps 1e-320 --out-dir "$dir"
[ "$code" = 0 ] && [ -f "$work/out/frame_0000.png" ] && pass "one frame at --fps 1e-320 is drawn" ||
    fail "one frame at --fps 1e-320: code $code; $(head -c 300 "$work/err.txt")"
finish
