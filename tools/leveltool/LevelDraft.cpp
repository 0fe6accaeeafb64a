/*
 * Turns the text picture of a level into a TMX map in two passes. The first walks the lines and
 * collects the idea and the rows of each block, with the draft line each row came from. The second
 * runs once the size is settled: it looks each character up in the legend and writes each layer as
 * comma-separated GIDs. The map text is put together only after both layers have passed, so a
 * failure sets the error and leaves the output untouched.
 */
#include "LevelDraft.h"

#include "DraftLegend.h"

#include <algorithm>
#include <sstream>
#include <vector>


namespace {

// The GID of a draft character; -1 for a character the legend lacks.
int gidOf(char c) {
    // GID 0 is an empty cell in TMX, so an unknown character needs a value of its own, -1.
    uint32_t gid = 0;
    return DraftLegend::gidOf(c, &gid) ? int(gid) : -1;
}

struct Block {
    std::vector<std::string> rows;
    std::vector<int> lines;   // the draft line of each row, for messages
};

// Apostrophes can stay as they are, because the value is written between double quotes.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

bool LevelDraft::toTmx(const std::string& draftText, std::string* tmx, std::string* error) {
    std::string idea;
    Block items, info;
    Block* current = nullptr;
    bool sawInfo = false;
    std::istringstream in(draftText);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        const std::string trimmed = first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t") - first + 1);
        if (trimmed == "Items:") {
            current = &items;
        } else if (trimmed == "Info:") {
            current = &info;
            sawInfo = true;
        } else if (!current && trimmed.rfind("Idea:", 0) == 0) {
            idea = trimmed.substr(5);
            idea.erase(0, idea.find_first_not_of(" \t"));
        } else if (current && !trimmed.empty()) {
            // Blanks are cut at the end only: those at the start are columns, and dropping them
            // would shift the row to the left. Blank lines are skipped, so the draft line has to
            // be stored, as it cannot be worked out from the row's index.
            current->rows.push_back(line.substr(0, line.find_last_not_of(" \t") + 1));
            current->lines.push_back(lineNo);
        }
    }
    if (items.rows.empty()) {
        *error = "no \"Items:\" block";
        return false;
    }
    // The widest row of either block sets the width of both layers: Items rows of up to 120 cells
    // and Info rows of up to 125 make a map 125 wide.
    size_t width = 0;
    for (const auto& r : items.rows) width = std::max(width, r.size());
    for (const auto& r : info.rows) width = std::max(width, r.size());
    const size_t height = items.rows.size();
    // An "Info:" heading with no rows under it is refused here, since 0 differs from the height;
    // only leaving the heading out gives an empty layer.
    if (sawInfo && info.rows.size() != height) {
        *error = "the \"Items:\" block has " + std::to_string(height) + " rows and the \"Info:\" block " +
                 std::to_string(info.rows.size());
        return false;
    }
    auto csv = [&](const Block& block, std::string* out) {
        std::ostringstream s;
        for (size_t r = 0; r < height; ++r) {
            std::string row = r < block.rows.size() ? block.rows[r] : std::string();
            row.resize(width, '.');
            for (size_t c = 0; c < width; ++c) {
                const int gid = gidOf(row[c]);
                if (gid < 0) {
                    *error = std::to_string(block.lines[r]) + ":" + std::to_string(c + 1) + ": unknown character '" +
                             std::string(1, row[c]) + "'";
                    return false;
                }
                // The top cell of water or lava shows its surface.
                const bool liquid = gid == 57 || gid == 64;
                // A cell is the surface when there is no cell above it in the draft or the
                // character there differs. Three cells of 57 in a column come out as 55, 57, 57,
                // and three of 64 as 58, 64, 64.
                const bool top = liquid && (r == 0 || r - 1 >= block.rows.size() || c >= block.rows[r - 1].size() ||
                                            block.rows[r - 1][c] != row[c]);
                const int shown = top ? (gid == 57 ? 55 : 58) : gid;
                s << shown << (r + 1 == height && c + 1 == width ? "" : ",");
            }
            s << "\n";
        }
        *out = s.str();
        return true;
    };
    std::string itemsCsv, infoCsv;
    if (!csv(items, &itemsCsv) || !csv(info, &infoCsv)) return false;
    const std::string w = std::to_string(width), h = std::to_string(height);
    std::ostringstream t;
    t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w << "\" height=\""
      << h << "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n";
    if (!idea.empty())
        t << " <properties>\n  <property name=\"idea\" value=\"" << xmlEscaped(idea) << "\"/>\n </properties>\n";
    // The sizes depend on each other: 12 tiles of 52, 11 gaps of 8 and a margin of 4 on both sides
    // make 624 + 88 + 8 = 720 pixels.
    t << " <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" margin=\"4\" "
         "tilecount=\"144\" columns=\"12\">\n"
      << "  <image source=\"../../build/res/tileset/map_1.png\" width=\"720\" height=\"720\"/>\n"
      << " </tileset>\n"
      << " <layer id=\"1\" name=\"Items\" width=\"" << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n"
      << itemsCsv << "</data>\n </layer>\n"
      << " <layer id=\"2\" name=\"Info\" width=\"" << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n"
      << infoCsv << "</data>\n </layer>\n</map>\n";
    *tmx = t.str();
    return true;
}
