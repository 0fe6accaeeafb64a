#!/usr/bin/env python3
"""Drafts a level map source (Tiled TMX) from a text picture.

    ascii2tmx.py LEVEL.txt > content/levels/N.tmx

The text file has two blocks, "Items:" and "Info:", each a picture of the map
(every row the same width, top row first); one character a cell. The legend
below gives the tile of each character. Open the result in Tiled to refine it.
"""
import sys

LEGEND = {
    '.': 0,
    # ground: top and fill of the five themes, second-kind ground
    '=': 1, '#': 13, 'd': 2, 'D': 14, 's': 5, 'S': 15, 'c': 25, 'C': 26, 'k': 37, 'K': 38,
    'g': 3, 'G': 4,
    # ground top and fill of snow, cave and castle
    'I': 39, 'r': 40, 'R': 16, 'q': 41, 'Q': 17,
    # blocks: sandstone, ice, crystal rock, castle, steel, crate
    'E': 50, 'W': 51, 'V': 52, 'H': 53, 'M': 54, 'O': 49,
    # pipe: top left and right half, then the shaft's halves
    '[': 73, ']': 74, '{': 75, '}': 76,
    # bridge middle and right end (the left end is '_')
    '%': 69, '&': 70,
    'B': 32,   # brick
    'b': 31,   # brick, second picture
    '?': 33,   # coin brick
    'h': 34,   # hidden brick
    'x': 35,   # hurting tile
    'o': 20,   # gold coin
    '*': 21,   # star
    '+': 23,   # heart
    'L': 24,   # life heart
    't': 36,   # clock
    'e': 83,   # gem
    '@': 45,   # hero start
    'F': 46,   # goal
    'p': 59,   # bullet power-up
    'P': 60,   # unlimited bullets
    '_': 68,   # bridge
    '-': 91,   # lift
    '~': 7,    # side lift
    'v': 103,  # drop lift
    'n': 121,  # walker
    'y': 122,  # ghost
    'a': 123,  # attacking walker
    'A': 131,  # ledge-turning walker
    '^': 124,  # prick
    'f': 125,  # fly
    'w': 126,  # water jumper
    'm': 127,  # mother
    'u': 128,  # sewer
    'T': 130,  # turret
    'j': 133,  # fire jumper
    '|': 44,   # sword
    'Z': 119,  # boss
    'i': 22,   # inert picture
}
EXTRA = {'2': 129}  # second fly


def gid(ch):
    if ch in EXTRA:
        return EXTRA[ch]
    if ch not in LEGEND:
        sys.exit(f"unknown character {ch!r}")
    return LEGEND[ch]


def blocks(text):
    out, name = {}, None
    for line in text.splitlines():
        if line.strip() in ('Items:', 'Info:'):
            name = line.strip()[:-1]
            out[name] = []
        elif name and line.strip():
            out[name].append(line.rstrip('\n'))
    return out


def main():
    b = blocks(open(sys.argv[1]).read())
    items = b['Items']
    width, height = max(len(r) for r in items), len(items)
    info = b.get('Info') or ['.' * width] * height
    def csv(rows):
        rows = [r.ljust(width, '.') for r in rows]
        if len(rows) != height:
            sys.exit('Items and Info differ in height')
        return ',\n'.join(','.join(str(gid(c)) for c in r) for r in rows)
    print(f'''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{width}" height="{height}" tilewidth="52" tileheight="52" infinite="0" nextlayerid="3" nextobjectid="1">
 <tileset firstgid="1" name="map_1" tilewidth="52" tileheight="52" spacing="8" margin="4" tilecount="144" columns="12">
  <image source="../../build/res/tileset/map_1.png" width="720" height="720"/>
 </tileset>
 <layer id="1" name="Items" width="{width}" height="{height}">
  <data encoding="csv">
{csv(items)}
</data>
 </layer>
 <layer id="2" name="Info" width="{width}" height="{height}">
  <data encoding="csv">
{csv(info)}
</data>
 </layer>
</map>''')


if __name__ == '__main__':
    main()
