#!/usr/bin/env bash
# Builds the libFuzzer targets of the game-file readers with clang and runs
# each one briefly on a seed corpus written by the data writer: a bounded
# smoke run for CI, not a fuzzing campaign.
#   scripts/fuzz-smoke.sh <main build folder> [seconds per target]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
SECONDS_PER_TARGET=${2:-10}
OUT=$BUILD/fuzz
WRITER=$BUILD/tools/korum_datawriter

cmake -S "$ROOT/tools/fuzz" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DKORUM_SOURCE_DIR="$ROOT" -DKORUM_GLAD_INCLUDE="$BUILD/glad/include" >/dev/null
ninja -C "$OUT" -j4 >/dev/null

# Seeds: the demo data set, sorted by file kind.
SEEDS=$OUT/seeds
rm -rf "$SEEDS"
"$WRITER" build "$ROOT/tools/demo/manifest.json" "$SEEDS/data" >/dev/null
declare -A KIND=([tim]=tim [fnt]=font [edt]=strings [anm]=animations [fm]=model [lvl]=level [wav]=wav)
# Named after their path in the data set: files of one name in different
# folders (demo/font.fnt and font.fnt) are all kept.
seed_name() { local rel=${1#"$SEEDS/data/"}; echo "${rel//\//_}"; }
for ext in "${!KIND[@]}"; do
    mkdir -p "$SEEDS/${KIND[$ext]}"
    while IFS= read -r -d '' file; do
        cp "$file" "$SEEDS/${KIND[$ext]}/$(seed_name "$file")"
    done < <(find "$SEEDS/data" -name "*.$ext" -print0)
done
# Small hand-made files beside them (tools/fuzz/seeds/<target>/): the edge
# cases the demo data never has.
for dir in "$ROOT"/tools/fuzz/seeds/*/; do
    mkdir -p "$SEEDS/$(basename "$dir")"
    cp "$dir"* "$SEEDS/$(basename "$dir")/"
done
# The JSON files: the demo's disc layout and the default bindings.
mkdir -p "$SEEDS/layout" "$SEEDS/bindings"
while IFS= read -r -d '' file; do
    cp "$file" "$SEEDS/layout/$(seed_name "$file")"
done < <(find "$SEEDS/data" -name cdlayout.json -print0)
cp "$ROOT/tests/pc/input/fixtures/default_bindings.json" "$SEEDS/bindings/"

for target in tim font strings animations model level wav layout bindings; do
    corpus=$OUT/corpus/$target
    mkdir -p "$corpus"
    echo "fuzz_$target: ${SECONDS_PER_TARGET}s"
    # -close_fd_mask=1 silences the readers' log lines.
    "$OUT/fuzz_$target" "$corpus" "$SEEDS/$target" -max_total_time="$SECONDS_PER_TARGET" \
        -max_len=65536 -close_fd_mask=1 -print_final_stats=0 -artifact_prefix="$OUT/$target-" \
        2>"$OUT/$target.log" ||
        { tail -n 60 "$OUT/$target.log"; exit 1; }
done
echo "fuzz smoke run: ok"
