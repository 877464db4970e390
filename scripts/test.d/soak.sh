#!/usr/bin/env bash
# A short soak in CI: every room under the sanitizers with random input
# (scripts/soak.sh; a long run is the same script with more steps).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/soak.sh --steps "${POBBEL_SOAK_STEPS:-6000}"
