#!/usr/bin/env bash
# Lists the C++ files of the tree that clang-format, with the tree's .clang-format, would
# change, and fails when there is any; changes nothing.
#   scripts/check-format.sh           # every tracked .cpp and .h
#   scripts/check-format.sh FILE...   # only those
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
if [ $# -gt 0 ]; then
    files=("$@")
else
    # A list that cannot be had must not pass as an empty one.
    listed=$(git ls-files '*.cpp' '*.h') || { echo "check-format: git cannot list the tree's files" >&2; exit 2; }
    mapfile -t files <<< "$listed"
fi

# --dry-run -Werror: exits non-zero on a file it would change. One file a call, so that each
# is named, the calls spread over the processors (it runs in every ./test.sh).
mapfile -t changed < <(printf '%s\0' "${files[@]}" | xargs -0 -r -n 8 -P "$(nproc)" sh -c '
    for file; do clang-format --style=file --dry-run -Werror "$file" > /dev/null 2>&1 || echo "$file"; done' sh | sort)
if [ ${#changed[@]} -gt 0 ]; then
    echo "check-format: clang-format would change ${#changed[@]} file(s):" >&2
    printf '  %s\n' "${changed[@]}" >&2
    echo "check-format: run clang-format -i on them (clang-format $(clang-format --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'))" >&2
    exit 1
fi
echo "check-format: ${#files[@]} file(s) as clang-format writes them"
