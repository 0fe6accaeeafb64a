// The characters the test maps are drawn in: the level drafts' legend, so a
// character means the same tile in every test and in every draft, and a few
// tiles no draft needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "../../tools/leveltool/DraftLegend.h"

namespace testkit {

// Tiles the drafts never draw; their characters are not in the drafts' legend.
inline constexpr DraftLegend::Entry kTestOnlyTiles[] = {
    {'U', 19, "used brick"},
    {';', 55, "water surface"},
    {'(', 58, "lava surface"},
    {'!', 140, "a GID no kind has"},
};

// The GID of a map character ('.' is an empty cell); a character of neither
// legend fails the test and is an empty cell.
inline uint32_t gidOf(char c) {
    uint32_t gid = 0;
    if (DraftLegend::gidOf(c, &gid)) return gid;
    for (const DraftLegend::Entry& e : kTestOnlyTiles)
        if (e.character == c) return e.gid;
    ADD_FAILURE() << "no tile for the map character '" << c << "'";
    return 0;
}

}  // namespace testkit
