# The README's command to run the screensaver, on a machine with no display: it shows
# the scene on an Xvfb display of its own (:98), leaves the screenshot, and ends that
# Xvfb; the screensaver is gone too.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "tools/run.sh runs the Linux build"; exit 77; }
xdpyinfo -display :98 >/dev/null 2>&1 && { echo "display :98 is in use: tools/run.sh would use it"; exit 77; }

shot=$here/build/screenshot.png
rm -f "$shot"
env -u DISPLAY "$here/tools/run.sh" >"$work/run.out" 2>&1
code=$?
servers=$(pgrep -f '^Xvfb :98 ' | wc -l)
savers=$(pgrep -f "^$here/build/release/bin/vestrelle" | wc -l)
[ "$code" = 0 ] && [ -s "$shot" ] && pass "tools/run.sh ends with 0 and leaves the screenshot" ||
    fail "tools/run.sh: code $code, screenshot $([ -s "$shot" ] && echo made || echo missing); $(tail -n 5 "$work/run.out")"
[ "$servers" = 0 ] && ! [ -e /tmp/.X98-lock ] && grep -q "ended the Xvfb it started at :98" "$work/run.out" &&
    pass "its Xvfb is ended, and it says so" || fail "$servers Xvfb left at :98; $(tail -n 3 "$work/run.out")"
[ "$savers" = 0 ] && pass "no screensaver left" || fail "$savers screensavers left"
finish
