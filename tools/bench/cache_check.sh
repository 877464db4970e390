#!/usr/bin/env bash
# cache_check.sh: whether the warm-up leaves any room code to build. Runs
# the warm-up to its end in an empty Mesa shader cache (the profile select
# until the warm-up's note appears in the cache), then enters each room
# with the warm-up off and counts the entries the room adds to the cache:
# each is code the GL built in that room's first steps, a state missing
# from the warm-up's table or drawn there otherwise than the room draws it.
# The room's slowest draws (POBBEL_DRAW_TRACE) name the one that built it.
#
# Environment: ROOMS (default "$(seq 0 60)"), STEPS (steps per room,
# default 90), SIM (the program). Exits 1 when a room added entries.
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset MESA_SHADER_CACHE_DISABLE MESA_GLSL_CACHE_DISABLE POBBEL_WARM_UP
sim=${SIM:-build/release/tools/pobbel-sim/pobbel-sim}
rooms=${ROOMS:-$(seq 0 60)}
steps=${STEPS:-90}
work=$(mktemp -d "${TMPDIR:-/tmp}/pobbel-cache-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
cache=$work/cache
note=$cache/mesa_shader_cache/pobbel-warm-up

entries() { find "$cache" -type f ! -name index ! -name pobbel-warm-up | wc -l; }

for tries in 1 2 3; do
  rm -rf "$work/save" && mkdir -p "$work/save"
  MESA_SHADER_CACHE_DIR=$cache "$sim" --size 1280x720 --save-dir "$work/save" --room 1 \
    --steps 900 --draw >/dev/null 2>&1 || true
  [ -f "$note" ] && break
done
if [ ! -f "$note" ]; then
  echo "The warm-up did not run to its end."
  exit 2
fi
# Mesa writes its entries behind the program's back.
sleep 1
before=$(entries)
echo "Warm-up done: $before cache entries."
added=0
for r in $rooms; do
  rm -rf "$work/save" && mkdir -p "$work/save"
  MESA_SHADER_CACHE_DIR=$cache POBBEL_WARM_UP=0 POBBEL_DRAW_TRACE=20 "$sim" --size 1280x720 \
    --save-dir "$work/save" --room "$r" --steps "$steps" --draw >/dev/null 2>"$work/trace" || true
  now=$(entries)
  if [ "$now" -ne "$before" ]; then
    echo "Room $r added $((now - before)); its slowest draws:"
    grep '^draw-trace' "$work/trace" | sort -k2 -g -r | head -3 | sed 's/^/  /' || true
    added=$((added + 1))
  fi
  before=$now
done
echo "Rooms that built code the warm-up had not: $added."
[ "$added" -eq 0 ]
