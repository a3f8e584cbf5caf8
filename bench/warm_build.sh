#!/usr/bin/env bash
# The warm start: with nothing changed since the last build, the wall and CPU
# seconds of ./test.sh's build step (configure, build everything) and of
# ./run.sh's way to the window (configure, build the game and the packer,
# pack data/), RUNS times each. It builds first, untimed, so that the timed
# runs find nothing to do.
#
#   bench/warm_build.sh [RUNS]
set -euo pipefail
runs=${1:-3}
source "$(dirname "$0")/../tools/setup.sh"

# Both steps as the two scripts take them (tools/setup.sh).
test_build() { vantor_build; }
run_start() {
  vantor_build --target vantor vantor-arc
  "$VANTOR_ROOT/tools/pack_data.sh"
}

# STEP: one timed run, "wall cpu" in seconds, children's CPU included.
timed() {
  local TIMEFORMAT="%R %U %S"
  local figures
  figures=$({ time "$1" >/dev/null 2>&1; } 2>&1)
  awk '{ printf "%6.2f %6.2f", $1, $2 + $3 }' <<<"$figures"
}

test_build >/dev/null
run_start >/dev/null
echo "run  test.sh build (wall s, cpu s)  run.sh to the window (wall s, cpu s)"
for ((i = 1; i <= runs; i++)); do
  echo "$i    $(timed test_build)                     $(timed run_start)"
done
