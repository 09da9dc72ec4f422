#!/usr/bin/env bash
# Installs every Debian package Vestrelle needs to build and test (with "run": only
# what building and running the screensaver needs), and fetches the GLFW 3.3.8 source
# and wlroots' protocol files from Debian's source packages. Safe to run again: it
# installs only what is missing and keeps the downloaded source.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# What building and running the Linux screensaver needs (tools/setup.sh run: only this).
run_packages=(
  g++ cmake ninja-build pkg-config python3
  libgl-dev libgl1-mesa-dri xvfb x11-utils imagemagick
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxft-dev
  libwayland-dev libwayland-bin wayland-protocols libegl-dev
  # the self-timed run: the X idle time, the buses (sd-bus), KDE's idle protocol
  libxss-dev libsystemd-dev plasma-wayland-protocols
)
# What the tests, tools and releases need besides.
test_packages=(
  googletest libbenchmark-dev xdotool xtrace
  # a server with two monitors side by side for the full-screen checks
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  fonts-liberation libtinyobjloader-dev clang libclang-rt-14-dev valgrind
  # the X11 screensaver daemon as a host in the checks, and man to render the manual page
  xscreensaver xscreensaver-gl man-db
  # the screen locker that runs the program through its module for the daemon's hacks
  xsecurelock
  # window managers that the full-screen check runs under (xfwm4 needs a session bus,
  # which dbus-run-session from dbus-daemon gives it)
  openbox i3-wm xfwm4 dbus-daemon
  # the Wayland check: a headless compositor, its screenshots, keys and idle daemon
  sway grim wtype swayidle
  # the desktops check: GNOME's compositor and Plasma's, headless, driven over the session
  # bus from Python
  mutter kwin-wayland python3-dbus
  # Windows cross-build and tests under Wine
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  # releases: the package's dependencies (dpkg-shlibdeps), its check, the zip's
  dpkg-dev lintian unzip
  # checks of the session start-up files the install ships, and GNOME's idle delay read
  # the way the self-timed run reads it
  desktop-file-utils systemd libglib2.0-bin gsettings-desktop-schemas
)
packages=("${run_packages[@]}")
[ "${1:-}" = run ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

"$here/tools/fetch_glfw.sh"
"$here/tools/fetch_wlroots.sh"
