// The level drafts' characters, one tile each: the legend the first drafts
// were written in (docs/levels-howto.md shows it by theme). Header only, so
// the tests draw their maps in the same characters without linking the tool.
#pragma once

#include <cstdint>

namespace DraftLegend {

struct Entry {
    char character;
    uint32_t gid;
    const char* what;
};

inline constexpr Entry kEntries[] = {
    {'.', 0, "nothing"},
    {'=', 1, "meadow ground top"},
    {'#', 13, "meadow ground fill"},
    {'d', 2, "meadow fill with stones"},
    {'K', 38, "desert ground top"},
    {'D', 14, "desert ground fill"},
    {'I', 39, "snow ground top"},
    {'S', 15, "snow ground fill"},
    {'r', 40, "cave ground top"},
    {'R', 16, "cave ground fill"},
    {'q', 41, "castle ground top"},
    {'Q', 17, "castle ground fill"},
    {'k', 37, "meadow top (the same picture as '=')"},
    {'c', 25, "meadow top, left end"},
    {'C', 26, "meadow top, right end"},
    {'g', 3, "dark stone"},
    {'G', 4, "dark brick"},
    {'s', 5, "stone block"},
    {'O', 49, "crate"},
    {'E', 50, "sandstone"},
    {'W', 51, "ice"},
    {'V', 52, "crystal rock"},
    {'H', 53, "castle block"},
    {'M', 54, "steel block"},
    {'[', 73, "pipe mouth, left half"},
    {']', 74, "pipe mouth, right half"},
    {'{', 75, "pipe, left half"},
    {'}', 76, "pipe, right half"},
    {'_', 68, "bridge, left end"},
    {'%', 69, "bridge, middle"},
    {'&', 70, "bridge, right end"},
    {'B', 32, "brick"},
    {'b', 31, "brick, second picture"},
    {'?', 33, "coin brick"},
    {'h', 34, "hidden brick"},
    {'x', 35, "hurting tile"},
    {'o', 20, "gold coin"},
    {'*', 21, "star (under a brick)"},
    {'+', 23, "heart (under a brick)"},
    {'L', 24, "life heart (under a brick)"},
    {'t', 36, "clock (under a brick)"},
    {'e', 83, "gem"},
    {'@', 45, "hero start"},
    {'F', 46, "goal"},
    {'p', 59, "bullet pick-up"},
    {'P', 60, "bullet source"},
    {'-', 91, "lift"},
    {'~', 7, "side lift"},
    {'v', 103, "drop lift"},
    {'n', 121, "walker"},
    {'y', 122, "ghost"},
    {'a', 123, "attacking walker"},
    {'A', 131, "ledge-turning walker"},
    {'^', 124, "prick"},
    {'f', 125, "fly"},
    {'2', 129, "hovering flier"},
    {'w', 126, "water leaper"},
    {'m', 127, "mother"},
    {'u', 128, "sewer"},
    {'T', 130, "turret"},
    {'j', 133, "fire leaper"},
    {'|', 44, "sword"},
    {'Z', 119, "boss"},
    {'i', 22, "signpost"},
    {':', 57, "water (its top cell the surface)"},
    {'l', 64, "lava (its top cell the surface)"},
};

// The GID of a draft character; false for a character the legend lacks.
constexpr bool gidOf(char c, uint32_t* gid) {
    for (const Entry& e : kEntries)
        if (e.character == c) {
            *gid = e.gid;
            return true;
        }
    return false;
}

}  // namespace DraftLegend
