#!/bin/sh
# Derives the PNG icons from icon.svg. They are committed, so run this only after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")/../morva/assets/icons"

for size in 192 512; do
  rsvg-convert --width "$size" --height "$size" --output "icon-$size.png" icon.svg
done

# iOS rounds the corners itself and paints transparency black, so its tile is square. rsvg-convert writes an opaque
# picture without an alpha channel.
sed '/id="tile"/s/ rx="[0-9]*"//' icon.svg | rsvg-convert --width 180 --height 180 --output apple-touch-icon.png
