#!/usr/bin/env bash
# Rides Balance Point (a level on the autopilot) and X-Moto (its first level) for the same time
# on one virtual screen, then holds Balance Point's main menu still, and prints CPU time, peak
# resident memory, frames a second and the ratios. Software OpenGL (Mesa) under Xvfb: what a
# machine without a GPU driver uses.
#
#   bench/peer_compare.sh [--game PATH] [--seconds N] [--menu-seconds N] [--size WxH]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game="$here/build/release/app/balancepoint"
seconds=12
menu_seconds=10
size=1280x720
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --menu-seconds) menu_seconds=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        *) echo "usage: $0 [--game PATH] [--seconds N] [--menu-seconds N] [--size WxH]" >&2; exit 2 ;;
    esac
done
[ -x "$game" ] || { echo "peer_compare: no game at $game (build the release preset first)" >&2; exit 1; }

xmoto=/usr/games/xmoto
missing=""
command -v Xvfb >/dev/null || missing="$missing xvfb"
[ -x "$xmoto" ] || missing="$missing xmoto"
[ -x /usr/bin/time ] || missing="$missing time"
if [ -n "$missing" ]; then
    echo "peer_compare: installing$missing"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    $sudo apt-get install -y -qq --no-install-recommends $missing libgl1-mesa-dri
fi

work=$(mktemp -d /tmp/peer_compare.XXXXXX)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export LIBGL_ALWAYS_SOFTWARE=1

# Runs a command for a fixed time, then asks it to quit; prints "cpu_seconds peak_kb".
measure() {
    local span=$1 out=$2
    shift 2
    /usr/bin/time -f "%U %S %M" -o "$out.time" timeout -s TERM -k 5 "$span" "$@" >"$out.log" 2>&1 || true
    tail -n 1 "$out.time" | awk '{printf "%.2f %d\n", $1 + $2, $3}'
}

# X-Moto builds its level database on a first start; do that before measuring.
"$xmoto" --configpath "$work/xmoto" --nowww --nosound -ll >/dev/null 2>&1 || true

read -r bp_cpu bp_kb < <(measure "$seconds" "$work/ride" "$game" --data-dir "$work/bp" \
    --window "$size" --scene 6 --autopilot --mute --report "$work/ride.json")
read -r xm_cpu xm_kb < <(measure "$seconds" "$work/xmoto" "$xmoto" --configpath "$work/xmoto" \
    --nowww --nosound --windowed --resolution "$size" -p bench -l tut1)
read -r menu_cpu menu_kb < <(measure "$menu_seconds" "$work/menu" "$game" --data-dir "$work/bp" \
    --window "$size" --scene 0 --mute --report "$work/menu.json")
# The same ride made to draw through the CPU's OpenGL, as the game did before it chose SDL's own
# renderer on such machines.
read -r gl_cpu gl_kb < <(SDL_RENDER_DRIVER=opengl measure "$seconds" "$work/gl" "$game" --data-dir "$work/bp" \
    --window "$size" --scene 6 --autopilot --mute --report "$work/gl.json")

frames() { sed -n "s/.*\"${2:-frames}\": *\([0-9]*\).*/\1/p" "$1" 2>/dev/null || true; }
ride_frames=$(frames "$work/ride.json")
menu_frames=$(frames "$work/menu.json")
menu_presented=$(frames "$work/menu.json" presentedFrames)
gl_frames=$(frames "$work/gl.json")

awk -v s="$seconds" -v ms="$menu_seconds" -v bc="$bp_cpu" -v bk="$bp_kb" -v xc="$xm_cpu" \
    -v xk="$xm_kb" -v mc="$menu_cpu" -v mk="$menu_kb" -v rf="${ride_frames:-0}" \
    -v mf="${menu_frames:-0}" -v size="$size" -v gc="$gl_cpu" -v gk="$gl_kb" -v gf="${gl_frames:-0}" -v mp="${menu_presented:-0}" 'BEGIN {
    printf "Xvfb %s, software OpenGL, %d s each\n\n", size, s
    printf "%-22s %14s %14s %8s\n", "", "Balance Point", "X-Moto", "ratio"
    printf "%-22s %11.1f MB %11.1f MB %8.2f\n", "peak resident memory", bk / 1024, xk / 1024, bk / xk
    printf "%-22s %12.1f s %12.1f s %8.2f\n", "CPU time", bc, xc, bc / xc
    printf "%-22s %14.2f %14.2f\n", "cores", bc / s, xc / s
    printf "%-22s %14.1f\n", "ride frames a second", rf / s
    printf "\nmain menu standing still, %d s: %.2f s CPU (%.3f cores), %.1f MB, %.1f frames a second, %d presented\n",
        ms, mc, mc / ms, mk / 1024, mf / ms, mp
    printf "ride through OpenGL on the CPU: %.1f s CPU (%.2f of X-Moto), %.1f MB (%.2f), %.1f frames a second\n",
        gc, gc / xc, gk / 1024, gk / xk, gf / s
}'
