#!/usr/bin/env bash
# Screenshots of every scene at three window sizes, headless, so two builds can be compared
# pixel by pixel (tools/png_diff).
#
#   bench/screens.sh GAME OUT_DIR [FRAMES]
set -euo pipefail
game=$1
out=$2
frames=${3:-90}
mkdir -p "$out"
for size in 1280x720 1024x768 2400x1080; do
    for scene in $(seq 0 15); do
        data=$(mktemp -d)
        if "$game" --headless --data-dir "$data" --window "$size" --scene "$scene" --frames "$frames" \
            --autopilot --ads never --screenshot "$out/scene${scene}_$size.png" >/dev/null 2>&1; then
            echo "$out/scene${scene}_$size.png"
        fi
        rm -rf "$data"
    done
done
