#!/usr/bin/env bash
# Checks the build's content steps (cmake/content_steps.cmake): a generated
# file that is gone is made again by the next build, alone, and a build with
# nothing changed or missing runs no step. It drives a small project of one
# step, the level writer over the real maps into a folder of its own, and
# then reads the stamps of a real build folder, when one is given: each must
# list files that are all there, or every build would run its step again.
#
#     check_content_steps.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(content_steps NONE)
include($root/cmake/content_steps.cmake)
set(stamps \${CMAKE_BINARY_DIR}/content)
file(MAKE_DIRECTORY \${stamps})
vantor_content_step(STAMP \${stamps}/levels.stamp LIST \${stamps}/levels.list
  COMMAND python3 $root/tools/make_levels.py --list \${stamps}/levels.list $root/tools/levels $work/level
  DEPENDS $root/tools/make_levels.py
  COMMENT "Writing the levels")
add_custom_target(content ALL DEPENDS \${stamps}/levels.stamp)
vantor_content_check(content \${stamps})
CMAKE
cmake -S "$work/project" -B "$work/build" >/dev/null
build_content() { cmake --build "$work/build" >/dev/null; }
# Each made file with its modification time, one a line.
made() { find "$work/level" -type f -printf '%P %T@\n' | sort; }

build_content
stamp=$work/build/content/levels.stamp
[[ -s "$stamp" ]] || fail "the first build leaves no stamp listing its files"
[[ -f "$work/level/level_data.lua" ]] || fail "the first build writes no level data"
stamped=$(stat -c %Y.%y "$stamp")
build_content
[[ "$(stat -c %Y.%y "$stamp")" == "$stamped" ]] || fail "a build with nothing changed runs the step again"

# A level the step writes, and the level data it writes last.
for victim in "$(head -n 1 "$stamp")" "$work/level/level_data.lua"; do
  before=$(made)
  rm -f "$victim"
  build_content
  name=${victim#"$work/level/"}
  if [[ ! -f "$victim" ]]; then
    fail "$name, removed, is not made again"
  elif [[ "$(made | grep -v "^$name ")" != "$(grep -v "^$name " <<<"$before")" ]]; then
    fail "making $name again touched other files"
  fi
done

if [[ -n "$build" ]]; then
  shopt -s nullglob
  stamps=("$build"/content/*.stamp)
  ((${#stamps[@]} > 0)) || fail "$build has no content stamps"
  for stamp in "${stamps[@]}"; do
    [[ -s "$stamp" ]] || fail "$(basename "$stamp") lists no files"
    while IFS= read -r path; do
      [[ -f "$path" ]] || fail "$(basename "$stamp") lists $path, which is not there"
    done <"$stamp"
  done
fi

((failures == 0)) && echo "content steps: all checks passed"
exit $((failures > 0))
