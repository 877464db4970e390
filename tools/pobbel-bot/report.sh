#!/usr/bin/env bash
# Plays every level with the autoplayer (scripts/test.d/bot.sh, side by
# side), then times each level's perfect run alone for the benchmark
# figures, and keeps the report table in tools/pobbel-bot/REPORT.md.
set -uo pipefail
cd "$(dirname "$0")/../.."
bash scripts/test.d/bot.sh
status=$?
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
for r in $(seq 11 60); do
  build/release/tools/pobbel-bot/pobbel-bot --room "$r" --route perfect --bench \
    > "build/release/bot-runs/$r-bench.txt" 2>&1
done
bash tools/pobbel-bot/table.sh build/release/bot-runs > tools/pobbel-bot/REPORT.md
exit $status
