#!/usr/bin/env python3
"""Rides level 1 three times through the game's --pipe protocol, a finger on the throttle pad
holding a wheelie by feedback on the bike's angle, and writes a screenshot of each panel:

  crash   past the first goal, then full throttle until the bike loops over: the game-over panel
  failed  front down after 300 points, short of the first goal: the finish panel of a failed run
  won     a wheelie to the finish: the finish panel of a won run

Usage: panel_rides.py GAME OUT_DIR [WxH] [LANG]
        (defaults 1280x720 en_US; each ride starts from a fresh data folder in OUT_DIR)."""
import json
import os
import shutil
import subprocess
import sys

RIDES = (("crash", 700), ("failed", 300), ("won", None))
SETTLE = 90  # frames from the end of the ride to the screenshot: the panel has come in
LAST_FRAME = 20000


def throttle(phase, angle, rate):
    if phase == "crash":
        return 100
    if phase == "failed":
        return min(100, max(0, 30 + (3 - angle) - 0.5 * rate))
    return min(100, max(0, 40 + 2 * (64 - angle) - 0.6 * rate))


def ride(game, out_dir, width, height, lang, kind, switch_at):
    data = os.path.join(out_dir, f"data_{kind}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    shot = os.path.join(out_dir, f"{kind}_{width}x{height}_{lang}.png")
    game = subprocess.Popen([game, "--headless", "--pipe", "--scene", "6", "--ads", "never", "--lang", lang,
                             "--window", f"{width}x{height}", "--data-dir", data],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, bufsize=1)
    # The throttle reads the finger from a line 50 px under the top edge down to 0.3 of the
    # height, where the pad ends.
    coef = (0.7 * height - 50) / 100
    x = width - 200
    phase, previous, touching, ended = "ride", None, False, None
    for line in game.stdout:
        state = json.loads(line)
        commands = []
        if "upAngle" in state and ended is None:
            angle = state["upAngle"] if state["upAngle"] < 180 else state["upAngle"] - 360
            rate = 0 if previous is None else (angle - previous) * 60
            previous = angle
            if phase == "ride" and switch_at is not None and state["score"] >= switch_at:
                phase = kind
            if state.get("crashed") or state.get("finished"):
                ended = state["frame"]
                print(f"{kind}: ended at frame {ended} with {state['score']:.0f} points after "
                      f"{state['distance']:.0f} m")
            else:
                y = max(height - 50 - throttle(phase, angle, rate) * coef, 0.3 * height + 3)
                commands.append(f"{'move' if touching else 'down'} 1 {x} {y:.0f}")
                touching = True
        if ended is not None and state["frame"] == ended + SETTLE:
            commands.append(f"screenshot {shot}")
        if (ended is not None and state["frame"] > ended + SETTLE) or state["frame"] > LAST_FRAME:
            commands.append("quit")
        game.stdin.write("; ".join(commands) + "\n")
    game.wait()
    return shot if ended is not None else None


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game, out_dir = sys.argv[1], sys.argv[2]
    width, height = map(int, (sys.argv[3] if len(sys.argv) > 3 else "1280x720").split("x"))
    lang = sys.argv[4] if len(sys.argv) > 4 else "en_US"
    os.makedirs(out_dir, exist_ok=True)
    for kind, switch_at in RIDES:
        shot = ride(game, out_dir, width, height, lang, kind, switch_at)
        print(f"{kind}: {shot or 'the ride did not end'}")


if __name__ == "__main__":
    main()
