#!/usr/bin/env bash
# Fails when a file includes from a layer below its own in the table of Docs/Architecture.md.
set -euo pipefail
cd "$(dirname "$0")/.."

src=ObjectsExtraction/Src
layers=(
    "Platform/System Platform/Korv"
    "Inc"
    "Platform/Image Platform/Lexora Platform/Morlen"
    "Platform/Objects"
    "Platform/Classification Platform/Services"
    "ObjectsExtraction/Inc"
    "Zintrax Image"
    "Toolset"
    "$src/Model"
    "$src/Raster"
    "$src/Text $src/Classifiers $src/Cjk"
    "$src/Separators $src/BornDigital"
    "$src/Neural ObjectsExtraction/Barcodes"
    "$src/Zones $src/Marks $src/Preprocessing"
    "$src/Pipeline $src/Conversion"
    "$src/Api"
)

# Prints the includes of the folders that name none of the allowed ones.
strays() {
    local allowed=$1
    shift
    grep -rn --include='*.h' --include='*.cpp' '^#include "' "$@" | grep -vE "#include \"($allowed)/" || true
}

allowed=
found=
for layer in "${layers[@]}"; do
    allowed+=${allowed:+|}${layer// /|}
    found+=$(strays "$allowed" $layer)
    # The hosts see the platform and the public interfaces, and nothing of the module's inside; the sample host
    # builds against the installed headers, which are no more than that.
    if [[ $layer == ObjectsExtraction/Inc ]]; then
        found+=$(strays "$allowed|Host" Host)
        found+=$(strays "$allowed" Samples)
    fi
done

[[ -z $found ]] || { printf 'These includes break the layers:\n%s\n' "$found" >&2; exit 1; }
