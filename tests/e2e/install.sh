# Labels: quick
# Installing on Linux: "cmake --install" with DESTDIR, under two prefixes, puts the program
# in libexec/xscreensaver, a relative link to it in bin, the daemon's settings file and
# the manual page; the link runs the program, the manual page renders without warnings
# and the settings file is well-formed XML whose options the program takes.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "Linux build only"; exit 77; }

build=$(cd "$bin/.." && pwd)
for prefix in /usr /opt/vestrelle; do
    root="$work/root"
    rm -rf "$root"
    if ! DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1; then
        fail "$prefix: cmake --install failed: $(tail -n 5 "$work/install.out")"
        continue
    fi
    top="$root$prefix"
    missing=
    for file in libexec/xscreensaver/vestrelle bin/vestrelle share/xscreensaver/config/vestrelle.xml \
        share/man/man6/vestrelle.6.gz lib/systemd/user/vestrelle-idle.service \
        share/vestrelle/vestrelle-idle.desktop; do
        [ -e "$top/$file" ] || missing="$missing $file"
    done
    [ -z "$missing" ] && pass "$prefix: every file installed under DESTDIR" || fail "$prefix: missing$missing"
    [ -x "$top/libexec/xscreensaver/vestrelle" ] && pass "$prefix: the program is executable" ||
        fail "$prefix: the program is not executable"
    link=$(readlink "$top/bin/vestrelle")
    [ "$link" = ../libexec/xscreensaver/vestrelle ] && pass "$prefix: bin/vestrelle -> $link" ||
        fail "$prefix: bin/vestrelle -> \"$link\""
    if "$top/bin/vestrelle" --help >"$work/help.out" 2>&1; then
        pass "$prefix: the link runs the program (--help)"
    else
        fail "$prefix: --help through the link: $(head -c 200 "$work/help.out")"
    fi
done

# The files that start the self-timed run with the session name the program where this
# installation put it, and pass the checks of the tools that read them. The unit's check
# wants its command to exist, so it reads an installation made where it lands.
real="$work/real"
if DESTDIR= cmake --install "$build" --prefix "$real" >"$work/install.out" 2>&1; then
    unit=$real/lib/systemd/user/vestrelle-idle.service
    entry=$real/share/vestrelle/vestrelle-idle.desktop
    grep -qxF "ExecStart=$real/bin/vestrelle --idle \${VESTRELLE_IDLE_DELAY}" "$unit" &&
        grep -qxF "Exec=$real/bin/vestrelle --idle 5m" "$entry" &&
        pass "the unit and the autostart entry run $real/bin/vestrelle --idle" ||
        fail "the unit or the entry runs something else: $(grep -h '^Exec' "$unit" "$entry")"
    if out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ]; then
        pass "the autostart entry passes desktop-file-validate"
    else
        fail "desktop-file-validate: $out"
    fi
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    if out=$(XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user --man=no verify "$unit" 2>&1) && [ -z "$out" ]; then
        pass "the user unit passes systemd-analyze verify"
    else
        fail "systemd-analyze verify: $out"
    fi
    # Off until the user turns it on: nothing in an autostart folder, no unit enabled.
    if [ -z "$(find "$real" "$root" -path '*autostart*' -o -path '*.wants*' | head -n 1)" ]; then
        pass "nothing starts with the session until the user turns it on"
    else
        fail "installed on: $(find "$real" "$root" -path '*autostart*' -o -path '*.wants*')"
    fi
else
    fail "cmake --install --prefix $real failed: $(tail -n 5 "$work/install.out")"
fi

# The manual page (from the last installation under DESTDIR).
page="$top/share/man/man6/vestrelle.6.gz"
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/man.txt")
if [ -z "$warnings" ] && grep -q XSCREENSAVER_WINDOW "$work/man.txt" && grep -q "EXIT STATUS" "$work/man.txt"; then
    pass "the manual page renders without warnings ($(wc -l <"$work/man.txt") lines)"
else
    fail "manual page: ${warnings:-no options, environment or exit status in it}"
fi

# The manual page names every option that --help lists.
for option in $(awk '/^  --/ {print $1}' "$work/help.out"); do
    grep -q -- "^ *${option//-/[-‐]}\b" "$work/man.txt" && pass "the manual page lists $option" ||
        fail "the manual page does not list $option"
done

# The settings file: well-formed, names the program and starts it with --root; every
# option it can add is one the program takes.
settings="$top/share/xscreensaver/config/vestrelle.xml"
if options=$(python3 - "$settings" <<'PY'
import sys
import xml.dom.minidom

document = xml.dom.minidom.parse(sys.argv[1])
saver = document.documentElement
assert saver.tagName == "screensaver" and saver.getAttribute("name") == "vestrelle"
assert [c.getAttribute("arg") for c in saver.getElementsByTagName("command")] == ["--root"]
assert saver.getElementsByTagName("_description")
for element in saver.getElementsByTagName("*"):
    for name in ("arg", "arg-set", "arg-unset"):
        if element.getAttribute(name):
            print(element.getAttribute(name).split()[0])
PY
); then
    pass "the settings file is well-formed and starts the program with --root"
    for option in $options; do
        grep -q -- "^  $option " "$work/help.out" && pass "settings option $option is one the program takes" ||
            fail "settings option $option is not in --help"
    done
else
    fail "the settings file is not what the daemon reads"
fi

finish
