#!/usr/bin/env bash
# Plays every level with the autoplayer and keeps the report table in
# tools/pobbel-bot/REPORT.md.
set -uo pipefail
cd "$(dirname "$0")/../.."
bash scripts/test.d/bot.sh
status=$?
cp build/release/bot-runs/REPORT.md tools/pobbel-bot/REPORT.md
exit $status
