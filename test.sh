#!/usr/bin/env bash
# test.sh [PRESET [ctest options]]: builds everything and runs the tests. Presets: release (default), asan, tsan.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-release}

Scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)" "${@:2}"
