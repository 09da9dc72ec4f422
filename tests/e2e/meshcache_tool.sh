# Labels: quick
# vestrelle-meshcache: builds the heart cache that the executable carries, byte for byte,
# and fails cleanly (one line on standard error naming the line, no files, exit 1) on
# malformed models. Run by ctest as: bash meshcache_tool.sh PATH_TO_VESTRELLE
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=$(dirname "$1")
os=${VESTRELLE_OS:-linux}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

if [ "$os" = win32 ]; then
    tool=$bin/vestrelle-meshcache.exe
    winpath() { echo "Z:${1//\//\\}"; }
    # Output goes to files: Wine keeps captured pipes open.
    run_tool() { "$here/tools/wine_env.sh" wine "$tool" "$(winpath "$1")" "$(winpath "$2")" "$3" \
                     "$(winpath "$4")" >"$work/out" 2>"$work/err"; }
else
    tool=$bin/vestrelle-meshcache
    run_tool() { "$tool" "$@" >"$work/out" 2>"$work/err"; }
fi
[ -f "$tool" ] || { echo "no $tool"; exit 77; }

# The heart cache, as the resources hold it.
mkdir "$work/heart"
run_tool "$here/resources/heart.obj" "$here/resources/heart.mtl" 0.3 "$work/heart"
code=$?
[ $code -eq 0 ] || fail "heart: exit $code, $(cat "$work/err")"
[ "$(tr -d '\r' <"$work/out")" = "vertices 15984 indices 15984" ] || fail "heart: printed $(cat "$work/out")"
for f in GLFWDrawableObject_data.bin GLFWDrawableObject_index.bin; do
    if cmp -s "$work/heart/$f" "$here/resources/$f"; then pass "heart $f is byte-identical"
    else fail "heart $f differs from resources/$f"; fi
done

# A multi-mesh model at another scale.
mkdir "$work/boxes"
run_tool "$here/tests/fixtures/box_stack.obj" "$here/tests/fixtures/box_stack.mtl" 2 "$work/boxes"
[ "$(tr -d '\r' <"$work/out")" = "vertices 72 indices 108" ] && pass "box stack" || fail "box stack: $(cat "$work/out" "$work/err")"
[ "$(stat -c %s "$work/boxes/GLFWDrawableObject_data.bin")" = 6912 ] || fail "box stack record bytes"

# Malformed models: name, OBJ text, text expected on standard error.
printf 'newmtl m\r\nKd 1 0 0\r\n' >"$work/m.mtl"
check_failure() {
    local name=$1 text=$2 expected=$3
    printf "$text" >"$work/$name.obj"
    mkdir "$work/$name"
    run_tool "$work/$name.obj" "$work/m.mtl" 1 "$work/$name"
    local code=$? lines
    lines=$(wc -l <"$work/err")
    if [ $code -ne 1 ]; then fail "$name: exit $code"
    elif [ "$lines" -ne 1 ]; then fail "$name: $lines lines on standard error: $(cat "$work/err")"
    elif ! grep -qF "$expected" "$work/err"; then fail "$name: \"$(cat "$work/err")\" lacks \"$expected\""
    elif [ -n "$(ls -A "$work/$name")" ]; then fail "$name: files were written"
    elif [ -s "$work/out" ]; then fail "$name: printed $(cat "$work/out")"
    else pass "$name: $(tr -d '\r' <"$work/err")"; fi
}
check_failure empty '# nothing\r\nv 0 0 0\r\n' 'no triangles'
check_failure bad_number 'v 0 0 0\r\nv 1 0 0\r\nv 0 x 0\r\nf 1 2 3\r\n' 'OBJ line 3'
check_failure index_range 'v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\n\r\nf 1 2 4\r\n' 'OBJ line 5'
check_failure index_zero 'v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 0 1 2\r\n' 'OBJ line 4'
check_failure short_vertex 'v 0 0\r\n' 'OBJ line 1'

# A file that cannot be read, and a wrong command line.
mkdir "$work/missing"
run_tool "$work/no_such.obj" "$work/m.mtl" 1 "$work/missing"
[ $? -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && pass "missing file" || fail "missing file: $(cat "$work/err")"
run_tool "$work/empty.obj" "$work/m.mtl" zero "$work/missing"
[ $? -eq 2 ] && pass "bad scale is a usage error" || fail "bad scale accepted"

# The heart model is what its generator makes.
if [ "$os" = linux ] && command -v python3 >/dev/null; then
    python3 "$here/tools/make_heart_model.py" --check "$here" && pass "heart model is up to date" \
        || fail "resources/heart.* differ from tools/make_heart_model.py"
fi

if [ $failures -gt 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "all checks passed"
