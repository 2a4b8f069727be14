#!/usr/bin/env bash
# Installs the release build into a temporary prefix, builds the README's host against the installed copy alone, and
# runs it on a sample page.
set -euo pipefail
cd "$(dirname "$0")/.."
example=Samples/Example

# The README quotes the host whole, and a quotation that drifted from the file would be a host that nobody builds.
if ! diff <(sed -n '/^```cpp$/,/^```$/{//!p}' README.md) $example/Main.cpp >/dev/null; then
    echo "README.md does not quote $example/Main.cpp as it is." >&2
    exit 1
fi

Scripts/build.sh release ObjectsExtraction Models >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install build/release --prefix "$work/prefix" >/dev/null
cmake -S $example -B "$work/build" -G Ninja -D CMAKE_BUILD_TYPE=Release -D CMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null

counts=$("$work/build/count-objects" Samples/form.png)
echo "The installed module finds on Samples/form.png: $counts."
# A module that loads and finds nothing on a form is broken too.
[[ $counts =~ ^[1-9][0-9]*\ words$ ]] || {
    echo "These are not the counts of a working module." >&2
    exit 1
}
