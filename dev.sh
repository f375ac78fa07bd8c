#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Tallivar and either runs the tests or opens the
# editor on the bundled example configuration.
#
#   ./dev.sh test      install what is missing, build (warnings as errors), run every test
#   ./dev.sh example   install what is missing, build, open the editor on a copy of examples/
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${TALLIVAR_BUILD_DIR:-$here/build}"
packages=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev qt6-base-dev libgl-dev
          fonts-dejavu-core xvfb xauth)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIVAR_WERROR=ON
  cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
  test)
    install_missing
    build_all
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  example)
    install_missing
    build_all
    scratch="${TALLIVAR_SCRATCH:-$here/scratch/example}"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    cp "$here"/examples/* "$scratch"/
    # The window is a module loaded from beside the executable.
    cp "$build/src/tallivar" "$build/src/libtallivar_window.so" "$scratch"/
    cd "$scratch"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found. Run the editor under a virtual X server instead:"
      echo "  cd $scratch && xvfb-run -a ./tallivar"
      exit 1
    fi
    echo "Editing the example configuration in $scratch"
    exec ./tallivar
    ;;
  *)
    echo "usage: $0 test|example" >&2
    exit 2
    ;;
esac
