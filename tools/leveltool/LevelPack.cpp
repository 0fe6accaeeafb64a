/*
 * Turns the text of a map source into the text of a stored level: it looks for the two layer
 * names, rewrites the header with regular expressions and passes the result to LevelCode. The core
 * works on strings in memory, so the docs can play a level without packing it to disk, and
 * packFiles adds the reading and writing around it. Failures travel as a reason text, and the
 * stored text is set only once the header has been rewritten.
 */
#include "LevelPack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "data/LevelCode.h"

namespace {

const char* const kEditorTilesetPath =
    "../../../../../../../../../../../../../../../../brolt/0/tileset/map_1.png";

// The tileset as the editor wrote it for the shipped game: our picture path
// swapped for the editor's, tile size in its exact attribute text, no
// margin or spacing (the game adds both).
bool canonicalTileset(std::string& tmx, std::string* error) {
    std::smatch m;
    static const std::regex tileset(R"re(<tileset\b[^>]*>)re");
    if (!std::regex_search(tmx, m, tileset)) {
        *error = "no <tileset> element";
        return false;
    }
    static const std::regex firstgid(R"re(firstgid="(\d+)")re");
    std::smatch g;
    // A named copy, because the matches in g point into the string they were found in and must not
    // outlive it.
    const std::string head = m.str();
    // With firstgid 1 the numbers in the layers equal the tile numbers the tool's tables use, with
    // no offset to take away.
    if (!std::regex_search(head, g, firstgid) || g[1] != "1") {
        *error = "the tileset must have firstgid=\"1\"";
        return false;
    }
    // Takes the position from m before the text changes; the replacement invalidates the match,
    // and the next search fills m afresh. Attributes not in the new tag, such as tilecount and
    // columns, are dropped.
    tmx.replace(size_t(m.position()), size_t(m.length()),
                "<tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\">");
    static const std::regex imageSource(R"re((<image\b[^>]*?source=")[^"]*("))re");
    if (!std::regex_search(tmx, m, imageSource)) {
        *error = "the tileset has no <image source>";
        return false;
    }
    // The groups put back everything around the path. The path begins with a dot, so "$1" cannot
    // run into a digit and be read as a two-digit group.
    tmx = std::regex_replace(tmx, imageSource, std::string("$1") + kEditorTilesetPath + "$2",
                             std::regex_constants::format_first_only);
    static const std::regex mapTileSize(R"re((<map\b[^>]*?)tilewidth="\d+"\s+tileheight="\d+")re");
    // If the two attributes do not stand side by side in this order, nothing matches and the text
    // passes through unchanged.
    tmx = std::regex_replace(tmx, mapTileSize, "$1tilewidth=\"52\" tileheight=\"52\"",
                             std::regex_constants::format_first_only);
    return true;
}

}  // namespace

bool LevelPack::pack(std::string tmx, std::string* stored, std::string* error) {
    if (tmx.find("name=\"Items\"") == std::string::npos) {
        *error = "has no \"Items\" layer";
        return false;
    }
    if (tmx.find("name=\"Info\"") == std::string::npos) {
        *error = "has no \"Info\" layer";
        return false;
    }
    if (!canonicalTileset(tmx, error)) return false;
    *stored = LevelCode::encode(tmx);
    return true;
}

int LevelPack::packFiles(const std::string& outDir, const std::vector<std::string>& sources) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not reported by itself; it shows up below, when the output files cannot be
    // opened.
    fs::create_directories(outDir, ec);
    int failures = 0;
    for (const std::string& source : sources) {
        std::ifstream in(source, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string stored, error;
        if (!in) error = "cannot be read";
        // The error text doubles as the state of this source: later steps run only while it is
        // empty, and one bad source does not stop the others.
        if (error.empty()) pack(text.str(), &stored, &error);
        // The name comes from the stem, so "levels/12.tmx" becomes "12.pvr.ccz", and of two
        // sources with the same stem the later one overwrites the earlier.
        const fs::path out = fs::path(outDir) / (fs::path(source).stem().string() + ".pvr.ccz");
        if (error.empty()) {
            std::ofstream file(out, std::ios::binary);
            file << stored;
            if (!file) error = "cannot be written to " + out.string();
        }
        if (!error.empty()) {
            std::fprintf(stderr, "leveltool pack: %s: %s\n", source.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures;
}
