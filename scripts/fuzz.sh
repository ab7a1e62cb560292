#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in the sanitizer build folder build/asan) and runs
# each for SECONDS (default 60), starting from the committed seeds in fuzz/corpus and the
# inputs earlier runs kept in build/asan/fuzz/corpus. An input that breaks a target is
# written to build/asan/fuzz/ and the script fails.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(paramscanner conversions normalizadores)

scripts/install-deps.sh test
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCD_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

out=build/asan/fuzz
failed=()
for t in "${targets[@]}"; do
    echo "fuzz: $t for ${seconds}s"
    mkdir -p "$out/corpus/$t"
    "$out/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/" \
        "$out/corpus/$t" "fuzz/corpus/$t" >"$out/$t.log" 2>&1 || failed+=("$t")
    grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$out/$t.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    for t in "${failed[@]}"; do
        echo "fuzz: $t broke; see $out/$t.log" >&2
        grep -E "broken promise|ERROR: |runtime error|Test unit written" "$out/$t.log" >&2 || true
    done
    exit 1
fi
