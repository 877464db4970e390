#!/usr/bin/env bash
# Every fuzz target for a chosen time: scripts/fuzz-long.sh SECONDS [TARGET...]
# (default one hour each). Findings go to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}" >/dev/null
mkdir -p build/fuzz/artifacts
status=0
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "fuzz-long: $t for ${seconds}s"
  if ! "build/fuzz/tests/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix=build/fuzz/artifacts/"$t"- "$corpus" >"build/fuzz/$t-long.log" 2>&1; then
    echo "fuzz-long: $t FAILED; see build/fuzz/$t-long.log"
    status=1
  fi
  grep -E '^(#[0-9]+\s+DONE|Done [0-9]+ runs)' "build/fuzz/$t-long.log" | tail -1 || true
done
exit $status
