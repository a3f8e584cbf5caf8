#!/usr/bin/env bash
# Packs the game's content folder data/ into data/zev.arc with vantor-arc
# (built into build/ by tools/setup.sh's vantor_build), only when data/ or
# the packer changed since the last pack. The new archive is written beside
# the old one and takes its name whole: a game running from data/ keeps
# reading the archive it opened.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
if [ ! -d "$VANTOR_ROOT/data" ]; then
  echo "No data/ folder: nothing to pack"
  exit 0
fi
"$VANTOR_BUILD/vantor-arc" update "$VANTOR_ROOT/data" "$VANTOR_ROOT/data/zev.arc"
