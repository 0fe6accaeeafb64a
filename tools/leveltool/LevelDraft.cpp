#include "LevelDraft.h"

#include <algorithm>
#include <sstream>
#include <vector>


namespace {

// The draft characters, one tile each (the legend the first drafts were
// written in; docs/levels-howto.md shows it by theme).
int gidOf(char c) {
    switch (c) {
        case '.': return 0;
        case '=': return 1;   case '#': return 13;   // meadow ground top, fill
        case 'd': return 2;   // meadow fill with stones
        case 'K': return 38;  case 'D': return 14;   // desert top, fill
        case 'I': return 39;  case 'S': return 15;   // snow top, fill
        case 'r': return 40;  case 'R': return 16;   // cave top, fill
        case 'q': return 41;  case 'Q': return 17;   // castle top, fill
        case 'k': return 37;  // meadow top (the same picture as '=')
        case 'c': return 25;  case 'C': return 26;   // meadow top, left and right end
        case 'g': return 3;   case 'G': return 4;    // second kind of ground: dark stone, dark brick
        case 's': return 5;   // stone block
        case 'O': return 49;  // crate
        case 'E': return 50;  case 'W': return 51;  case 'V': return 52;   // sandstone, ice, crystal rock
        case 'H': return 53;  case 'M': return 54;   // castle block, steel block
        case '[': return 73;  case ']': return 74;   // pipe mouth, left and right half
        case '{': return 75;  case '}': return 76;   // pipe, left and right half
        case '_': return 68;  case '%': return 69;  case '&': return 70;   // bridge: left end, middle, right end
        case 'B': return 32;  // brick
        case 'b': return 31;  // brick, second picture
        case '?': return 33;  // coin brick
        case 'h': return 34;  // hidden brick
        case 'x': return 35;  // hurting tile
        case 'o': return 20;  // gold coin
        case '*': return 21;  // star (under a brick)
        case '+': return 23;  // heart (under a brick)
        case 'L': return 24;  // life heart (under a brick)
        case 't': return 36;  // clock (under a brick)
        case 'e': return 83;  // gem
        case '@': return 45;  // hero start
        case 'F': return 46;  // goal
        case 'p': return 59;  // bullet pick-up
        case 'P': return 60;  // bullet source
        case '-': return 91;  // lift
        case '~': return 7;   // side lift
        case 'v': return 103; // drop lift
        case 'n': return 121; // walker
        case 'y': return 122; // ghost
        case 'a': return 123; // attacking walker
        case 'A': return 131; // ledge-turning walker
        case '^': return 124; // prick
        case 'f': return 125; // fly
        case '2': return 129; // hovering flier
        case 'w': return 126; // water leaper
        case 'm': return 127; // mother
        case 'u': return 128; // sewer
        case 'T': return 130; // turret
        case 'j': return 133; // fire leaper
        case '|': return 44;  // sword
        case 'Z': return 119; // boss
        case 'i': return 22;  // signpost
        case ':': return 57;  // water (its top cell the surface)
        case 'l': return 64;  // lava (its top cell the surface)
        default: return -1;
    }
}

struct Block {
    std::vector<std::string> rows;
    std::vector<int> lines;   // the draft line of each row, for messages
};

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
            current->rows.push_back(line.substr(0, line.find_last_not_of(" \t") + 1));
            current->lines.push_back(lineNo);
        }
    }
    if (items.rows.empty()) {
        *error = "no \"Items:\" block";
        return false;
    }
    size_t width = 0;
    for (const auto& r : items.rows) width = std::max(width, r.size());
    for (const auto& r : info.rows) width = std::max(width, r.size());
    const size_t height = items.rows.size();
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
