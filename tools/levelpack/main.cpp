// Turns level sources (Tiled TMX) into the stored level files the game reads:
//   levelpack OUT_DIR LEVEL.tmx...   writes OUT_DIR/N.pvr.ccz for each N.tmx
// The tileset element is rewritten to the editor form the game rewrites again
// at load time; the text is then Base64-encoded with two pieces swapped.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "data/LevelCode.h"

namespace {

const char* const kEditorTilesetPath =
    "../../../../../../../../../../../../../../../../brolt/0/tileset/map_1.png";

std::string readFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tileset as the editor wrote it for the shipped game: our picture path
// swapped for the editor's, tile size in its exact attribute text, no
// margin or spacing (the game adds both).
bool canonicalTileset(std::string& tmx, std::string& error) {
    std::smatch m;
    std::regex tileset(R"re(<tileset\b[^>]*>)re");
    if (!std::regex_search(tmx, m, tileset)) {
        error = "no <tileset> element";
        return false;
    }
    std::regex firstgid(R"re(firstgid="(\d+)")re");
    std::smatch g;
    std::string head = m.str();
    if (!std::regex_search(head, g, firstgid) || g[1] != "1") {
        error = "the tileset must have firstgid=\"1\"";
        return false;
    }
    tmx.replace(m.position(), m.length(),
                "<tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\">");
    std::regex imageSource(R"re((<image\b[^>]*?source=")[^"]*("))re");
    if (!std::regex_search(tmx, m, imageSource)) {
        error = "the tileset has no <image source>";
        return false;
    }
    tmx = std::regex_replace(tmx, imageSource, std::string("$1") + kEditorTilesetPath + "$2",
                             std::regex_constants::format_first_only);
    std::regex mapTileSize(R"re((<map\b[^>]*?)tilewidth="\d+"\s+tileheight="\d+")re");
    tmx = std::regex_replace(tmx, mapTileSize, "$1tilewidth=\"52\" tileheight=\"52\"",
                             std::regex_constants::format_first_only);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: levelpack OUT_DIR LEVEL.tmx...\n");
        return 2;
    }
    std::filesystem::path outDir = argv[1];
    std::filesystem::create_directories(outDir);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path source = argv[i];
        bool ok = false;
        std::string tmx = readFile(source, ok);
        std::string error;
        if (!ok) error = "cannot be read";
        if (ok && tmx.find("name=\"Items\"") == std::string::npos) error = "has no \"Items\" layer";
        if (ok && error.empty() && tmx.find("name=\"Info\"") == std::string::npos) error = "has no \"Info\" layer";
        if (ok && error.empty()) canonicalTileset(tmx, error);
        if (!error.empty()) {
            std::fprintf(stderr, "levelpack: %s %s\n", source.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::ofstream out(outDir / (source.stem().string() + ".pvr.ccz"), std::ios::binary);
        out << LevelCode::encode(tmx);
        if (!out) {
            std::fprintf(stderr, "levelpack: cannot write %s\n", (outDir / source.stem()).c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
