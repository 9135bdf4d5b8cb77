#!/bin/sh
# Derives every other icon from icon.svg. They are committed, so run this only after changing the drawing.
# Needs the Debian packages librsvg2-bin, icoutils, icnsutils and netpbm.
set -eu
cd "$(dirname "$0")/../morva/assets/icons"

for size in 192 512; do
  rsvg-convert --width "$size" --height "$size" --output "icon-$size.png" icon.svg
done

# iOS rounds the corners itself and paints transparency black, so its tile is square. rsvg-convert writes an opaque
# picture without an alpha channel.
sed '/id="tile"/s/ rx="[0-9]*"//' icon.svg | rsvg-convert --width 180 --height 180 --output apple-touch-icon.png

# The desktop program's
desktop=$(realpath ../../../desktop/config/icons)
sizes=$(mktemp -d)
trap 'rm -r "$sizes"' EXIT
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" --output "$sizes/$size.png" icon.svg
done
rsvg-convert --page-width 164 --page-height 314 --left 34 --top 40 --width 96 --height 96 -b '#eff6ff' icon.svg |
  pngtopnm | ppmtobmp -quiet -bpp 24 >"$desktop/../windows/installer-side.bmp"
cd "$sizes"
cp 32.png "$desktop/32x32.png"
cp 128.png "$desktop/128x128.png"
cp 256.png "$desktop/128x128@2x.png"
cp 512.png "$desktop/icon.png"
icotool --create --output "$desktop/icon.ico" -r 16.png -r 24.png -r 32.png -r 48.png -r 64.png -r 256.png
png2icns "$desktop/icon.icns" 16.png 32.png 128.png 256.png
