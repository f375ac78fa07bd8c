#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Tallivar and either runs the tests, opens the
# editor on the bundled example configuration or makes the Debian package.
#
#   ./dev.sh test              install what is missing, build (warnings as errors), run every test
#   ./dev.sh sanitize          the tests again on sanitized builds: every test with AddressSanitizer
#                              and UndefinedBehaviorSanitizer, those of the engine (the threaded
#                              readers and writers among them) with ThreadSanitizer
#   ./dev.sh example           install what is missing, build, open the editor on a copy of
#                              examples/ in scratch/example (kept from run to run)
#   ./dev.sh example --fresh   the same on a fresh copy of examples/
#   ./dev.sh package           build a Release and make build-deb/tallivar_<version>_<arch>.deb
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${TALLIVAR_BUILD_DIR:-$here/build}"
# desktop-file-utils and man-db check the installed menu entry and manual page (a test);
# libx11-dev and libxdamage-dev build the window benchmark, which watches the window from
# outside; libdtl-dev diffs the review of a save.
packages=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev qt6-base-dev libgl-dev
          libx11-dev libxdamage-dev libdtl-dev fonts-dejavu-core xvfb xauth desktop-file-utils
          man-db)

# Installs the packages above and any named as arguments.
install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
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

# A build in directory $1 with the options after it, of the given targets only (after --).
# Whether a sanitized test binary can do its work on this machine: LeakSanitizer needs ptrace,
# which some containers forbid, and ThreadSanitizer some address-space layouts. Prints the
# sanitizer's complaint when it cannot.
sanitizer_works() {
  local out
  out=$("$@" --gtest_list_tests 2>&1 >/dev/null) && return 0
  printf '%s\n' "$out" | tail -3 >&2
  return 1
}

sanitized_build() {
  local dir=$1; shift
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIVAR_WERROR=ON \
        -DTALLIVAR_BENCH=OFF "${options[@]}"
  cmake --build "$dir" -j "$(nproc)" --target "$@"
}

case "${1:-}" in
  test)
    install_missing
    build_all
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  sanitize)
    install_missing
    # A fault, a leak or a race ends the test with an error: the run fails.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    asan="${TALLIVAR_ASAN_BUILD_DIR:-$here/build-asan}"
    sanitized_build "$asan" -DTALLIVAR_SANITIZE=ON -DTALLIVAR_TSAN=OFF -- \
      tallivar tallivar_window test_sys test_model test_core test_config test_ops test_ui test_cli \
      test_startup test_qt
    if ! sanitizer_works "$asan/tests/test_core"; then
      echo "LeakSanitizer cannot run here; the sanitized tests run without leak checks." >&2
      export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
    fi
    (cd "$asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" -LE install)
    # The engine's tests, which force several workers whatever the machine has; no Qt (its
    # uninstrumented locks would show as races).
    tsan="${TALLIVAR_TSAN_BUILD_DIR:-$here/build-tsan}"
    sanitized_build "$tsan" -DTALLIVAR_TSAN=ON -DTALLIVAR_SANITIZE=OFF -DTALLIVAR_GUI=OFF -- \
      test_sys test_model test_core test_config test_ops test_ui
    # A kernel with a wide address-space randomisation leaves ThreadSanitizer no room for its
    # shadow memory; without the randomisation it runs.
    norandom=()
    if ! sanitizer_works "$tsan/tests/test_core"; then
      norandom=(setarch "$(uname -m)" -R)
      echo "ThreadSanitizer runs with address-space randomisation off." >&2
    fi
    (cd "$tsan" && "${norandom[@]}" ctest --output-on-failure -j "$(nproc)" -L '^(sys|model|core|config|ops|ui)$')
    ;;
  example)
    install_missing
    build_all
    scratch="${TALLIVAR_SCRATCH:-$here/scratch/example}"
    # Edits saved in the scratch copy survive the next start; --fresh starts from examples/.
    if [ "${2:-}" = "--fresh" ]; then rm -rf "$scratch"; fi
    if [ ! -d "$scratch" ]; then
      mkdir -p "$scratch"
      cp "$here"/examples/* "$scratch"/
    fi
    # The window is a module loaded from beside the executable; both are refreshed.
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
  package)
    # dpkg-dev gives Debian's hardening flags; cpack itself comes with cmake.
    install_missing dpkg-dev
    deb="${TALLIVAR_DEB_BUILD_DIR:-$here/build-deb}"
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S "$here" -B "$deb" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLIVAR_WERROR=ON \
          -DTALLIVAR_TESTS=OFF -DTALLIVAR_BENCH=OFF \
          -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
          -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
          -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cmake --build "$deb" -j "$(nproc)"
    (cd "$deb" && cpack -G DEB)
    ls "$deb"/tallivar_*.deb
    ;;
  *)
    echo "usage: $0 test | sanitize | example [--fresh] | package" >&2
    exit 2
    ;;
esac
