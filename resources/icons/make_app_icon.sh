#!/bin/sh
# Renders the program's icon, tallivar.svg, into the PNG sizes of the desktop's icon theme
# (hicolor/tallivar-<size>.png) with rsvg-convert (Debian package librsvg2-bin). The PNG files
# are kept in the repository; run this again only after changing the picture.
set -e
cd "$(dirname "$0")"
mkdir -p hicolor
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" tallivar.svg -o "hicolor/tallivar-$size.png"
done
