#!/bin/sh
# Renders the SVG pictures in res/icons into the icons and the bitmap of the Windows programs.
# Usage: make-pictures.sh <res/icons folder> <output folder>. Needs rsvg-convert and ImageMagick.
set -eu
src=$1
out=$2
mkdir -p "$out/png"
# The application icon holds 16, 24, 32, 48 and 256 pixels; the state icons 32 pixels at 100 %
# and the sizes of the usual scales besides (16 to 64 pixels), so that each DPI gets a drawn picture.
sizes=""
for size in 16 24 32 48 256; do
  rsvg-convert -w "$size" -h "$size" "$src/app.svg" -o "$out/png/app-$size.png"
  sizes="$sizes $out/png/app-$size.png"
done
# shellcheck disable=SC2086
convert $sizes "$out/app.ico"
for name in red-power green-power red-cross green-check yellow-ban; do
  sizes=""
  for size in 16 24 32 40 48 64; do
    rsvg-convert -w "$size" -h "$size" "$src/$name.svg" -o "$out/png/$name-$size.png"
    sizes="$sizes $out/png/$name-$size.png"
  done
  # shellcheck disable=SC2086
  convert $sizes "$out/$name.ico"
done
# The logo sits on the dialog's face colour: a static picture control draws no transparency.
rsvg-convert -w 254 -h 80 "$src/logo.svg" -o "$out/png/logo.png"
convert "$out/png/logo.png" -background "#F0F0F0" -flatten -type TrueColor "BMP3:$out/logo.bmp"
# ... and at twice the size, from which the program draws the logo at higher scales.
rsvg-convert -w 508 -h 160 "$src/logo.svg" -o "$out/png/logo-2x.png"
convert "$out/png/logo-2x.png" -background "#F0F0F0" -flatten -type TrueColor "BMP3:$out/logo-2x.bmp"
