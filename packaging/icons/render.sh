#!/usr/bin/env bash
# Renders the application icon's PNG sizes from the SVG (needs rsvg-convert, librsvg2-bin).
# The PNGs are kept in the repository so that a build needs no image tools.
set -euo pipefail
cd "$(dirname "$0")"
name=example.quovant.Quovant
for size in 48 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$name.svg" -o "${size}x${size}/$name.png"
done
