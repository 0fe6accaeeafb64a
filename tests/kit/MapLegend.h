// The characters the test maps are drawn in: the level drafts' legend, so a
// character means the same tile in every test and in every draft, and a few
// tiles no draft needs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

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

// A layer's cells as the CSV of a map file: width x height GIDs, row by row
// from the top, the rows that are short or missing filled with empty cells.
inline std::string layerCsv(const std::vector<std::string>& rows, size_t width, size_t height) {
    std::ostringstream s;
    for (size_t r = 0; r < height; ++r) {
        for (size_t c = 0; c < width; ++c) {
            const char ch = r < rows.size() && c < rows[r].size() ? rows[r][c] : '.';
            s << gidOf(ch) << (r + 1 == height && c + 1 == width ? "" : ",");
        }
        s << "\n";
    }
    return s.str();
}

// The tileset picture as the level files name it: the editor's path, which
// loading replaces by the shipped tileset.
inline const std::string kEditorTilesetImage =
    "<image source=\"../../../../../../../../../../../../../../../../brolt/0/tileset/map_1.png\" width=\"720\" "
    "height=\"720\"/>";

// A level's TMX text as the level files hold it: its "Items" and "Info"
// layers drawn in map characters (top row first; short or missing rows are
// empty cells), over the tileset picture given as its <image> element.
inline std::string levelTmx(const std::vector<std::string>& items, const std::vector<std::string>& info,
                            const std::string& tilesetImage = kEditorTilesetImage) {
    size_t width = 0;
    for (const auto& r : items) width = std::max(width, r.size());
    for (const auto& r : info) width = std::max(width, r.size());
    const size_t height = std::max(items.size(), info.size());
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << width
      << "\" height=\"" << height << "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\">\n"
      << "  " << tilesetImage << "\n"
      << " </tileset>\n";
    for (const char* name : {"Items", "Info"}) {
        const auto& rows = std::string(name) == "Items" ? items : info;
        s << " <layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height << "\">\n"
          << "  <data encoding=\"csv\">\n"
          << layerCsv(rows, width, height) << "</data>\n </layer>\n";
    }
    s << "</map>\n";
    return s.str();
}

}  // namespace testkit
