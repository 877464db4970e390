#!/usr/bin/env bash
# Holds every room file to its level record, the design rules and
# reachability from the dog's start. Rooms whose file says `check strict`
# fail on every count of their record and on the design rules; the others
# list those misses as "(pending)" until their layout lands.
set -euo pipefail
cd "$(dirname "$0")/../.."
shopt -s nullglob
files=(data/rooms/rm_*.txt tests/rooms/*.txt)
[ ${#files[@]} -eq 0 ] && exit 0
cmake --build --preset release --target room_check >/dev/null
build/release/tools/room_check/room_check --folder data/rooms "${files[@]}"
