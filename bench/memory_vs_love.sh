#!/bin/sh
# The game's resident memory at its title and in the map's first room against
# LÖVE 11 showing a like title (bench/love_title) and the board scene
# (../shared/bench/love_board, a 60 x 40 room), the four programs in turn,
# RUNS times; prints each run's figures (MB) and the medians. Run from the
# checkout after a build (the game's children of build/bench_game_process
# report their own resident memory once settled; LÖVE's is read from /proc
# after SETTLE seconds). Headless unless SDL_VIDEODRIVER says otherwise.
#
#   bench/memory_vs_love.sh [RUNS [SETTLE]]
set -eu
runs=${1:-5}
settle=${2:-4}
love_board=${LOVE_BOARD:-../shared/bench/love_board}
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
bench=$(pwd)/build/bench_game_process

# A child of the benchmark (game or room) in a fresh data home: its resident MB.
ours() {
  home=$(mktemp -d)
  figures=$(cd data && XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home" HOME="$home" "$bench" --child "$1" 3>&1 >/dev/null 2>&1)
  rm -rf "$home"
  echo "$figures" | awk '{ print $3 }'
}

# LÖVE with the given arguments, settled: its resident MB.
love_rss() {
  love "$@" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$rss"
}

out=$(mktemp)
echo "run  title: ours    love   ratio   room: ours    love   ratio"
i=1
while [ "$i" -le "$runs" ]; do
  title=$(ours game)
  room=$(ours room)
  love_title=$(love_rss bench/love_title data/ui_img/credits_bg.jpg data/fonts/DejaVuSans.ttf)
  love_room=$(love_rss "$love_board" data/img 60 40 0)
  echo "$title $love_title $room $love_room" >>"$out"
  echo "$i $title $love_title $room $love_room" |
    awk '{ printf "%3d  %12.1f %7.1f %7.2f  %11.1f %7.1f %7.2f\n", $1, $2, $3, $2 / $3, $4, $5, $4 / $5 }'
  i=$((i + 1))
done
for column in 1 2 3 4; do
  sort -n -k"$column","$column" "$out" | awk -v c="$column" '{ v[NR] = $c } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
done | paste -s | awk '{ printf "med  %12.1f %7.1f %7.2f  %11.1f %7.1f %7.2f\n", $1, $2, $1 / $2, $3, $4, $3 / $4 }'
rm -f "$out"
