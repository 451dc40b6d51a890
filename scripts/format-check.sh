#!/usr/bin/env bash
# Fails when a C++ file differs from the tree's .clang-format; `clang-format -i FILE` mends it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
