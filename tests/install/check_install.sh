#!/bin/sh
# What `cmake --install` puts into a staging directory: the programs, the window module in the
# private library directory, the menu entry and icons, the manual page and the documentation.
# The menu entry must pass desktop-file-validate and the manual page must render without a
# warning. The installed program then runs from the staging directory as it would from /usr.
#
#   check_install.sh <build directory> <staging directory> <with window: ON|OFF>
set -eu
build=$1 stage=$2 gui=$3
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null

fail=0
need() {
  [ -e "$stage/$1" ] || { echo "missing: $1"; fail=1; }
}
need bin/tallivar
[ "$gui" = ON ] && need lib/tallivar/libtallivar_window.so
need share/applications/tallivar.desktop
need share/icons/hicolor/scalable/apps/tallivar.svg
need share/icons/hicolor/48x48/apps/tallivar.png
need share/man/man1/tallivar.1.gz
need share/doc/tallivar/README.md
need share/doc/tallivar/copyright
need share/doc/tallivar/changelog.gz

# The module is code, not a program; nothing but the executable may be executable.
found=$(find "$stage" -type f -perm /111 ! -path "$stage/bin/tallivar")
[ -z "$found" ] || { echo "executable files: $found"; fail=1; }

if command -v desktop-file-validate >/dev/null; then
  # Two main categories (Network and Utility) are asked for; that hint is no fault.
  out=$(desktop-file-validate "$stage/share/applications/tallivar.desktop" 2>&1 |
        grep -v 'contains more than one main category' || true)
  [ -z "$out" ] || { echo "$out"; fail=1; }
else
  echo "desktop-file-validate not found (package desktop-file-utils): not checked"
fi
if command -v man >/dev/null; then
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$stage/share/man/man1/tallivar.1.gz" 2>&1 >/dev/null || echo "man failed")
  [ -z "$out" ] || { echo "manual page: $out"; fail=1; }
else
  echo "man not found (package man-db): not checked"
fi

# The installed program, with no settings beside it and a home of its own, keeps its
# settings in the home's configuration directory.
home=$stage/home
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME= "$stage/bin/tallivar" +RO 2:1/1 '*' >/dev/null 2>&1 || true
[ -f "$home/.config/tallivar/tallivar.ini" ] || { echo "no settings in ~/.config/tallivar"; fail=1; }
[ ! -e "$stage/bin/tallivar.ini" ] || { echo "settings written beside the installed program"; fail=1; }
exit $fail
