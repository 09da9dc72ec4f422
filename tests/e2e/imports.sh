# The Windows executable carries its own runtime: it imports system DLLs only.
source "$(dirname "$0")/lib.sh"
[ "$os" = win32 ] || { echo "Windows build only"; exit 77; }

allowed=" KERNEL32.dll USER32.dll GDI32.dll msvcrt.dll SHELL32.dll OPENGL32.dll ADVAPI32.dll DSOUND.dll ole32.dll "
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}')
[ -n "$dlls" ] || fail "no imports read from $exe"
for dll in $dlls; do
    case "$allowed" in
        *" $dll "*) pass "imports $dll" ;;
        *) fail "imports $dll, which is not a system DLL" ;;
    esac
done
finish
