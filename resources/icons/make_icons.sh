#!/bin/sh
# Draws the tool bar icons (32 x 32) with ImageMagick (the program's icon: make_app_icon.sh). The PNG files are kept
# in the repository; run this again only to change a picture.
set -e
cd "$(dirname "$0")"
C="convert -size 32x32 xc:none"
# A floppy disk at offset ($1, $2) in colour $3, as ImageMagick draw arguments.
floppy() {
  x=$1; y=$2
  printf '%s\n' -fill "$3" -stroke '#202020' -strokewidth 1 \
    -draw "roundrectangle $((x+2)),$((y+2)) $((x+21)),$((y+21)) 2,2" \
    -fill '#e8e8e8' -draw "rectangle $((x+6)),$((y+3)) $((x+17)),$((y+9))" \
    -fill '#606060' -stroke none -draw "rectangle $((x+13)),$((y+4)) $((x+15)),$((y+8))" \
    -fill '#ffffff' -stroke '#202020' -draw "rectangle $((x+5)),$((y+13)) $((x+18)),$((y+21))"
}
# Runs convert with the argument lines on stdin (one argument per line).
draw() {
  out=$1
  set --
  while IFS= read -r a; do set -- "$@" "$a"; done
  convert -size 32x32 xc:none "$@" "$out"
}
{ floppy 0 0 '#3060c0'; floppy 9 9 '#3060c0'; } | draw ZICON_1.png
{ floppy 2 4 '#308040'; printf '%s\n' -stroke '#202020' -strokewidth 1 -fill '#f0c040' \
    -draw 'polygon 17,29 14,30 15,27 27,15 29,17' -fill '#d04040' \
    -draw 'polygon 27,15 29,13 31,15 29,17'; } | draw ZICON_2.png
$C -fill none -stroke '#303030' -strokewidth 3 -draw 'circle 13,13 13,4' \
   -fill '#c0e0ff' -stroke none -draw 'circle 13,13 13,6' \
   -stroke '#804020' -strokewidth 5 -draw 'line 20,20 29,29' ZICON_3.png
$C -fill '#f0f0f0' -stroke '#303030' -strokewidth 1 -draw 'rectangle 3,8 28,25' \
   -fill none -draw 'polyline 3,8 15,18 28,8' \
   -fill '#e04020' -stroke none -draw 'polygon 18,2 30,2 30,14 26,10 20,16 16,12 22,6' ZICON_4.png
$C -fill '#707070' -stroke '#303030' -strokewidth 1 \
   -draw 'polygon 14,1 18,1 19,6 23,8 27,5 30,9 26,13 27,15 31,16 31,18 26,19 25,23 28,27 24,30 21,26 18,27 18,31 14,31 13,26 10,25 6,29 2,25 6,21 5,18 1,17 1,14 6,13 7,10 4,6 8,2 11,6' \
   -fill '#f0f0f0' -draw 'circle 16,16 16,11' ZICON_5.png
$C -fill '#2060d0' -stroke '#103070' -strokewidth 1 -draw 'circle 16,16 16,2' \
   -fill white -stroke none -draw 'circle 16,9 16,7' -draw 'rectangle 14,13 18,25' ZICON_6.png
$C -fill '#20a040' -stroke '#105020' -strokewidth 1 -draw 'circle 16,16 16,2' \
   -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 20 -gravity center -annotate +0+1 '?' ZICON_7.png
