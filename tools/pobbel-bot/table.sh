#!/usr/bin/env bash
# table.sh RUNS: the report table from the autoplayer's runs in folder RUNS
# (made by scripts/test.d/bot.sh): per level the couch time against the
# challenge time, the perfect run, deaths and the benchmark figures.
set -euo pipefail
runs="$1"
field() {  # field FILE NAME: the value after NAME on the file's lines
  awk -v n="$2" '{for (i = 1; i < NF; ++i) if ($i == n) { print $(i + 1); exit }}' "$1" 2>/dev/null
}
echo "# Autoplayer report"
echo
echo "Made by \`scripts/test.d/bot.sh\` (\`tools/pobbel-bot/report.sh\` keeps it here). Times are"
echo "the level clock at the couch in seconds; the trophy needs the couch time, cut to whole"
echo "seconds, at most the challenge time. Entry is the room's entry time, p99 the 99th"
echo "percentile of the game step over the perfect run (targets: 50 ms and 1 ms), both"
echo "timed with the level played alone; Speed is game time over the bot's whole run time"
echo "(planning, look-ahead and the game's steps) on that run."
echo
echo "| Level | Designed | Challenge | Couch | Trophy | Perfect | Coins | Deaths (couch/perfect) | Entry ms | Step p99 ms | Speed |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for r in $(seq 11 60); do
  c="$runs/$r-couch.txt"
  p="$runs/$r-perfect.txt"
  if [ "$r" -eq 11 ]; then name="tutorial"; file=data/rooms/rm_tutorial.txt; else name=$((r - 11)); file="data/rooms/rm_level_$name.txt"; fi
  designed=no
  if [ "$r" -eq 11 ] || grep -q '^check strict' "$file" 2>/dev/null; then designed=yes; fi
  chal=$(field "$c" challenge)
  ct="-"; pt="-"; trophy="-"
  if grep -q "finished 1" "$c" 2>/dev/null; then ct=$(field "$c" time); fi
  if grep -q "finished 1" "$p" 2>/dev/null; then pt=$(field "$p" time); fi
  if [ "$ct" != "-" ] && [ -n "$chal" ]; then
    trophy=$(awk -v t="$ct" -v c="$chal" 'BEGIN { print (int(t) <= c) ? "yes" : "no" }')
  fi
  [ "$ct" = "-" ] && ct="not finished ($(sed -n "s/.* why //p" "$c" | head -1))"
  [ "$pt" = "-" ] && pt="not finished ($(sed -n "s/.* why //p" "$p" | head -1))"
  # Timings from the run alone when there is one, else from the side-by-side run.
  b="$runs/$r-bench.txt"
  [ -f "$b" ] || b="$p"
  echo "| $name | $designed | ${chal:--} | $ct | $trophy | $pt | $(field "$p" coins) | $(field "$c" deaths)/$(field "$p" deaths) | $(field "$b" entry_ms) | $(field "$b" step_p99_ms) | $(field "$b" speedup) |"
done
