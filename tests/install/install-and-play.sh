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
# The screen pixel sampler's plug-in lies beside blush and needs only the system's libraries.
plugin="$prefix/bin/libScreenPointPixel-lib.so"
test -f "$plugin"
if ldd "$plugin" | grep -q "not found"; then
  echo "the installed plug-in misses libraries:" >&2
  ldd "$plugin" >&2
  exit 1
fi
cp "$source/docs/examples/first-level.sim" "$prefix/level.sim"
cd "$prefix"

"$prefix/bin/blush" sim --trace trace.jsonl level.sim
grep -q '"type":"event","name":"EndGameStart"' trace.jsonl

# The level-select scene holds the sampler: the installed blush loads the plug-in from beside
# itself, wherever it was started from.
printf 'frames 2\n' >select.sim
"$prefix/bin/blush" sim --scene LevelSelect --trace select.jsonl select.sim
if ! grep -qF "ScreenPointPixel-lib\\\" loaded from $(cd "$prefix" && pwd -P)/bin/libScreenPointPixel-lib.so" select.jsonl; then
  echo "the installed blush did not load its plug-in from beside itself:" >&2
  grep ScreenPointPixel select.jsonl >&2 || true
  exit 1
fi

mv share/blush/assets share/blush/elsewhere
status=0
"$prefix/bin/blush" sim level.sim 2>err.txt || status=$?
if [ "$status" -ne 3 ] || ! grep -q "no assets folder" err.txt; then
  echo "without its assets the installed blush exited $status:" >&2
  cat err.txt >&2
  exit 1
fi
