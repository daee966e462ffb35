#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the first level with the installed copy,
# away from the source tree and the build folder; then checks that without its installed assets
# it says so instead of reaching for the source tree.
# Usage: install-and-play.sh BUILD_DIR SOURCE_DIR [WINDOW]   (WINDOW: ON, the default, or OFF for
# a build without the window module)
set -euo pipefail
build=$1
source=$2
with_window=${3:-ON}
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
# The window is a module beside blush, which links neither SDL2 nor OpenGL itself and loads
# neither for a headless command: only `blush play` opens the module.
window="$prefix/bin/libblush-window.so"
if [ "$with_window" = ON ]; then
  test -f "$window"
  if ldd "$window" | grep -q "not found"; then
    echo "the installed window module misses libraries:" >&2
    ldd "$window" >&2
    exit 1
  fi
fi
if ldd "$prefix/bin/blush" | grep -E "libSDL2|libGL"; then
  echo "the installed blush links the window's libraries itself" >&2
  exit 1
fi
if LD_DEBUG=files "$prefix/bin/blush" sim --help 2>&1 >/dev/null | grep -E "file=[^ ]*(libSDL2|libGL|blush-window)"; then
  echo "blush sim loaded the window's libraries" >&2
  exit 1
fi
cp "$source/docs/examples/first-level.sim" "$prefix/level.sim"
cd "$prefix"

if [ "$with_window" = ON ]; then
  # `blush play` runs in the module: its help, and without a display its advice.
  "$prefix/bin/blush" play --help >help.txt
  grep -q "^usage: blush play" help.txt
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/blush" play 2>err.txt || status=$?
  if [ "$status" -ne 4 ] || ! grep -q "no display.*blush autoplay plays without one" err.txt; then
    echo "without a display the installed blush play exited $status:" >&2
    cat err.txt >&2
    exit 1
  fi
  # The module is opened from beside blush only: a copy in the current folder or on the library
  # search path is never used.
  mv "$window" "$prefix/libblush-window.so"
  status=0
  LD_LIBRARY_PATH="$prefix" "$prefix/bin/blush" play --help >help.txt 2>err.txt || status=$?
  if [ "$status" -ne 4 ] || ! grep -q "window is missing" err.txt; then
    echo "without the module beside it the installed blush play exited $status:" >&2
    cat help.txt err.txt >&2
    exit 1
  fi
  mv "$prefix/libblush-window.so" "$window"
else
  test ! -e "$window"
  status=0
  "$prefix/bin/blush" play 2>err.txt || status=$?
  if [ "$status" -ne 4 ] || ! grep -q "built without the window" err.txt; then
    echo "the installed blush without a window exited $status from play:" >&2
    cat err.txt >&2
    exit 1
  fi
fi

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
