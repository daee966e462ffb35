#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the first level with the installed copy,
# away from the source tree and the build folder; then checks that without its installed assets
# it says so instead of reaching for the source tree.
# Usage: install-and-play.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
unset BLUSH_ASSETS

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/blush"
test -x "$prefix/bin/vesk-collector"
test -f "$prefix/share/blush/assets/ProjectSettings.json"
cp "$source/docs/examples/first-level.sim" "$prefix/level.sim"
cd "$prefix"

"$prefix/bin/blush" sim --trace trace.jsonl level.sim
grep -q '"type":"event","name":"EndGameStart"' trace.jsonl

mv share/blush/assets share/blush/elsewhere
status=0
"$prefix/bin/blush" sim level.sim 2>err.txt || status=$?
if [ "$status" -ne 3 ] || ! grep -q "no assets folder" err.txt; then
  echo "without its assets the installed blush exited $status:" >&2
  cat err.txt >&2
  exit 1
fi
