#!/usr/bin/env bash
# Installs those Debian packages of a list (by default the project's) that are missing.
set -euo pipefail
list=${1:-$(dirname "$0")/../packages.txt}

missing=()
for package in $(sed 's/#.*//' "$list"); do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
((EUID == 0)) || as_root=(sudo "${as_root[@]}")
echo "Installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
