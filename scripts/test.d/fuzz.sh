#!/usr/bin/env bash
# A short run of every fuzz target: built with clang and libFuzzer into
# build/fuzz, each target fuzzed for a few seconds from a small seed corpus.
# The whole run stays within about three minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
budget=${POBBEL_FUZZ_BUDGET:-150}
per_target_max=20

targets=()
for f in tests/fuzz/*_fuzz.cpp; do
  [ -e "$f" ] && targets+=("$(basename "$f" .cpp)")
done
[ ${#targets[@]} -eq 0 ] && exit 0

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}" >/dev/null

# Seeds: a real save file (one Base64 line of an INI text) and its INI text.
seed_ini=$'[Coins]\nTotal=15\n17=3\n[Settings]\nMusic=0.50\n[Other]\nnet.mottlepuff.pobbel=1\n'
seed_save=$(printf '%s' "$seed_ini" | base64 -w0)

# Writes go to a memory file system where there is one, so the flush before
# each rename costs nothing.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/pobbel-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir -p build/fuzz/artifacts
status=0
left=${#targets[@]}
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  printf '%s' "$seed_ini" >"$corpus/seed_ini"
  printf '%s' "$seed_save" >"$corpus/seed_save"
  # Each parser also starts from a real file of its kind.
  case $t in
    facts_fuzz) cp data/texts/random_facts.txt "$corpus/seed_facts" ;;
    font_table_fuzz) cp assets/fonts.txt "$corpus/seed_fonts" ;;
    room_parser_fuzz) cp data/rooms/rm_level_1.txt "$corpus/seed_room" ;;
    input_script_fuzz) printf '0 key_down 13\n2 key_up 13\n10 mouse_move 640 360\n12 pad_connect 0 "Sim Pad" 15 6\n' >"$corpus/seed_script" ;;
    ogg_fuzz) f=$(ls assets/music/*.ogg 2>/dev/null | head -1); [ -n "$f" ] && head -c 8192 "$f" >"$corpus/seed_ogg" ;;
  esac
  remaining=$((budget - (SECONDS - start)))
  seconds=$((remaining / left))
  [ "$seconds" -gt "$per_target_max" ] && seconds=$per_target_max
  [ "$seconds" -lt 3 ] && seconds=3
  left=$((left - 1))
  echo "fuzz: $t for ${seconds}s"
  if ! TMPDIR="$scratch" "build/fuzz/tests/$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=4096 -artifact_prefix=build/fuzz/artifacts/"$t"- "$corpus" \
      >"build/fuzz/$t.log" 2>&1; then
    echo "fuzz: $t FAILED; see build/fuzz/$t.log and build/fuzz/artifacts/"
    tail -30 "build/fuzz/$t.log"
    status=1
  fi
done
exit $status
