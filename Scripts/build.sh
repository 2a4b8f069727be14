#!/usr/bin/env bash
# build.sh PRESET [TARGET...]: installs what is missing and builds into build/PRESET.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift

Scripts/install-packages.sh
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)" ${1:+--target "$@"}
