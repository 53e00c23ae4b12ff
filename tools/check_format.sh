#!/usr/bin/env bash
# Fails and lists the C++ files that differ from what .clang-format makes of them (the CMake template
# pair_kernels.cpp.in is not C++ until configured, so it is left out).
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
for file in $(git ls-files '*.cpp' '*.h'); do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (clang-format -i $file)"
        status=1
    fi
done
exit $status
