#!/usr/bin/env python3
"""Writes every UI picture of the game into assets/ui/.

Usage: python3 tools/art/ui/gen_ui.py [output_dir]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from controls import all_controls  # noqa: E402
from garage import all_garage  # noqa: E402
from gauge import all_gauge  # noqa: E402
from gift import all_gift  # noqa: E402
from icons import all_icons  # noqa: E402
from pads import all_pads  # noqa: E402
from scenes import all_scenes  # noqa: E402
from tutorial import all_slides  # noqa: E402


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "ui")
    os.makedirs(out_dir, exist_ok=True)
    files = {}
    for part in (all_controls, all_garage, all_gauge, all_gift, all_icons, all_pads, all_scenes,
                 all_slides):
        files.update(part())
    for name, text in sorted(files.items()):
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(text)
    print(f"wrote {len(files)} files to {out_dir}")


if __name__ == "__main__":
    main()
