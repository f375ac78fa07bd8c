#!/bin/sh
# Makes the README's pictures (docs/*.png) again, from the bundled example, with the program's
# own windows under a virtual X server (xvfb-run, Debian package xvfb). Run it after changing
# how a window looks:
#
#   docs/make_screenshots.sh            # builds in ./build (or $TALLIVAR_BUILD_DIR) first
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${TALLIVAR_BUILD_DIR:-$here/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja
cmake --build "$build" --target screenshots
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/screenshots" "$here/examples" "$here/docs"
ls -l "$here"/docs/*.png
