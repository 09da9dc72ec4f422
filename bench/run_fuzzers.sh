#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build/fuzz and runs each for SECONDS (default 60) from the corpus kept in
# tests/fuzz/corpus/<reader>; new inputs go to a scratch copy, never into the repo.
#   bench/run_fuzzers.sh [SECONDS] [READER...]
# Prints the executions of each target; exits 1 when any target finds a crash, leaving
# the input that did it in build/fuzz/findings/<reader>/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true

CC=clang CXX=clang++ cmake -S "$here" -B "$here/build/fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTRELLE_FUZZ=ON -DVESTRELLE_TESTS=OFF >/dev/null
readers=("$@")
if [ ${#readers[@]} -eq 0 ]; then
    for source in "$here"/tests/fuzz/fuzz_*.cpp; do
        name=$(basename "$source" .cpp)
        readers+=("${name#fuzz_}")
    done
fi
targets=()
for reader in "${readers[@]}"; do targets+=("fuzz_$reader"); done
cmake --build "$here/build/fuzz" --target "${targets[@]}" >/dev/null

status=0
for reader in "${readers[@]}"; do
    corpus="$here/build/fuzz/corpus/$reader"
    findings="$here/build/fuzz/findings/$reader"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$findings"
    cp -r "$here/tests/fuzz/corpus/$reader/." "$corpus/" 2>/dev/null || true
    log="$here/build/fuzz/$reader.log"
    if "$here/build/fuzz/fuzz_$reader" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
        result=ok
    else
        result=FINDING
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz_$reader $result executions ${runs:-?} seconds $seconds"
    [ $result = ok ] || tail -n 30 "$log"
done
exit $status
