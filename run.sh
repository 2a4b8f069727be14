#!/usr/bin/env bash
# run.sh [IMAGE [options]]: builds the host and runs it, by default on a sample page.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
host=$root/build/release/bin/pagora-extract

"$root/Scripts/build.sh" release pagora-extract >&2
(($# == 0)) || exec "$host" "$@"

"$host" "$root/Samples/form.png" --overlay "$root/build/overlay.png" >"$root/build/objects.json"
echo "The objects of Samples/form.png are listed in build/objects.json and drawn in build/overlay.png."
