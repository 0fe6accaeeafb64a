#!/usr/bin/env python3
"""Drafts a level map source (Tiled TMX) from a text picture.

    ascii2tmx.py LEVEL.txt > content/levels/N.tmx

The level tool does the work (its legend and rules are in
docs/levels-howto.md); this is the same as

    build/leveltool draft --from LEVEL.txt --to -

Set LEVELTOOL to use a tool built elsewhere.
"""
import os
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    tool = os.environ.get('LEVELTOOL', os.path.join(root, 'build', 'leveltool'))
    if not os.access(tool, os.X_OK):
        sys.exit(f"{tool} is not built: cmake --build build --target leveltool")
    os.execv(tool, [tool, 'draft', '--from', sys.argv[1], '--to', '-'])


if __name__ == '__main__':
    main()
