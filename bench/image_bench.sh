#!/usr/bin/env bash
# The image half of scripts/bench: GIF decoding beside giflib's decoder (a native program on
# libgif, built here) on the same files, and JPEG decoding through the image stream beside
# libjpeg-turbo's decoder in-process (a native program on libjpeg, built here), in megapixels per
# second, each pair measured in this run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/cmake
cmake --build "$build" --target image_bench >/dev/null
files=$top/build/bench-images
mkdir -p "$files"
cd "$files"
peer=$files/gif_peer
[ "$peer" -nt "$top/bench/gif_peer.c" ] || gcc -O2 -o "$peer" "$top/bench/gif_peer.c" -lgif
jpeg_peer=$files/jpeg_peer
[ "$jpeg_peer" -nt "$top/bench/jpeg_peer.c" ] || gcc -O2 -o "$jpeg_peer" "$top/bench/jpeg_peer.c" -ljpeg

# A noisy photograph (2000 x 1500) and a chart of flat colours, the two ends of what LZW meets.
[ -f photo.ppm ] || convert -size 800x600 plasma:fractal -resize 2000x1500 -attenuate 0.3 \
  +noise Gaussian -depth 8 photo.ppm
[ -f photo.gif ] || convert photo.ppm -colors 256 photo.gif
[ -f photo-interlaced.gif ] || convert photo.ppm -colors 256 -interlace GIF photo-interlaced.gif
[ -f chart.gif ] || convert -size 2000x1500 gradient:navy-gold +dither -colors 16 chart.gif
[ -f photo.jpg ] || cjpeg -quality 85 -outfile photo.jpg photo.ppm
[ -f photo-progressive.jpg ] || cjpeg -quality 85 -progressive -outfile photo-progressive.jpg photo.ppm

ours() { "$top/scripts/wine-run" "$build/bench/image_bench.exe" "$@" | tr -d '\r'; }
rate() { python3 -c 'import re,sys; print(re.search(r"([0-9.]+) Mpx/s", sys.argv[1]).group(1))' "$1"; }
ratio() { python3 -c 'import sys; print(f"{float(sys.argv[1]) / float(sys.argv[2]):.2f}")' "$1" "$2"; }

for gif in photo.gif photo-interlaced.gif chart.gif; do
  mine=$(ours gif "$files/$gif" 15)
  theirs=$("$peer" "$gif" 15)
  echo "GIF $gif: $mine; $theirs; ratio navora / giflib: $(ratio "$(rate "$mine")" "$(rate "$theirs")")"
done

# Both decode the whole file from memory with the fast integer DCT into 24-bit rows of a new
# bitmap; ours takes it in 4 KB blocks through the stream, as from the network. Each run reports
# its best of 15 rounds; the two run in turn five times, and the ratio is the median of each
# pair's ratio (the machine's speed drifts, a pair shares it).
for jpg in photo.jpg photo-progressive.jpg; do
  mine=(); theirs=(); pairs=()
  for _ in 1 2 3 4 5; do
    m=$(rate "$(ours jpeg "$files/$jpg" 15)")
    t=$(rate "$("$jpeg_peer" "$jpg" 15)")
    mine+=("$m"); theirs+=("$t"); pairs+=("$(ratio "$m" "$t")")
  done
  median() { python3 -c 'import sys; r = sorted(float(x) for x in sys.argv[1:]); print(r[len(r) // 2])' "$@"; }
  echo "JPEG $jpg: navora: $(median "${mine[@]}") Mpx/s; libjpeg-turbo: $(median "${theirs[@]}") Mpx/s" \
       "(medians of 5); ratio navora stream / libjpeg-turbo: $(median "${pairs[@]}")"
done
