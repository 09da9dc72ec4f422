#!/usr/bin/env bash
# Configures and builds one or both targets: tools/build.sh [native] [windows]
#   native   build/native:  Linux, GCC, AddressSanitizer and UndefinedBehaviorSanitizer
#   windows  build/windows: mingw-w64 cross-build, static, Release
#   release  build/release: Linux, GCC, Release without sanitizers or tests (benchmarks)
# A build followed by ":NAME" builds only the CMake target NAME (release:vestrelle).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native windows)
for request in "${targets[@]}"; do
  target=${request%%:*}
  only=()
  [ "$request" = "$target" ] || only=(--target "${request#*:}")
  case "$target" in
    native)
      cmake -S "$here" -B "$here/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DVESTRELLE_SANITIZE=ON >/dev/null ;;
    windows)
      cmake -S "$here" -B "$here/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$here/cmake/x86_64-w64-mingw32.cmake" >/dev/null ;;
    release)
      cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DVESTRELLE_TESTS=OFF >/dev/null ;;
    *) echo "build: unknown target $target" >&2; exit 2 ;;
  esac
  cmake --build "$here/build/$target" "${only[@]}"
done
