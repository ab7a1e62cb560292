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
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

changed=()
for file in "${files[@]}"; do
    # --dry-run -Werror: exits non-zero on a file it would change, naming nothing on stdout.
    clang-format --style=file --dry-run -Werror "$file" > /dev/null 2>&1 || changed+=("$file")
done
if [ ${#changed[@]} -gt 0 ]; then
    echo "check-format: clang-format would change ${#changed[@]} file(s):" >&2
    printf '  %s\n' "${changed[@]}" >&2
    echo "check-format: run clang-format -i on them (clang-format $(clang-format --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'))" >&2
    exit 1
fi
echo "check-format: ${#files[@]} file(s) as clang-format writes them"
