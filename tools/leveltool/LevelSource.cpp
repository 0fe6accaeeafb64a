/*
 * Loads a level map and answers questions about its cells. The text is parsed twice, by the
 * engine's reader for the size and the layers and by pugixml for the map's own properties. The
 * queries build on one another: a GID gives a kind, the kinds of both layers tell whether a cell
 * is solid or can be stood on, and the floor share counts with the solid test. They need a read
 * that succeeded, since a failed one can leave the fields partly filled.
 */
#include "LevelSource.h"

#include <pugixml.hpp>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "LevelKinds.h"
#include "engine/tilemap/TMXParser.h"

bool LevelSource::read(const std::string& file, std::string* error) {
    path = file;
    std::smatch m;
    const std::string name = std::filesystem::path(file).filename().string();
    static const std::regex numbered("(0|[1-9][0-9]{0,3})\\.tmx");
    // 7.tmx gives 7, while 07.tmx and 12345.tmx give -1; the limit of four digits keeps stoi from
    // overflowing.
    level = std::regex_match(name, m, numbered) ? std::stoi(m[1]) : -1;

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::string why;
    auto map = engine::TMXParser::parse(xml, std::filesystem::path(file).parent_path().string(), why);
    if (!map) {
        *error = "is not a map the game can read: " + why;
        return false;
    }
    width = map->width;
    height = map->height;
    const char* names[2] = {"Items", "Info"};
    for (int l = 0; l < 2; ++l) {
        const engine::TMXLayerInfo* found = nullptr;
        for (const auto& layer : map->layers)
            if (layer.name == names[l]) found = &layer;
        if (!found) {
            *error = std::string("has no \"") + names[l] + "\" layer";
            return false;
        }
        // gid() finds cells in both layers by the map's width, so a layer of another size would be
        // read at the wrong places.
        if (found->width != width || found->height != height) {
            *error = std::string("its \"") + names[l] + "\" layer is not the size of the map";
            return false;
        }
        cells[l].clear();
        // Tiled keeps the flips in the top three bits: 0x80000039 becomes 0x39, which is GID 57.
        for (uint32_t g : found->gids) cells[l].push_back(g & 0x1FFFFFFFu);
    }
    pugi::xml_document doc;
    if (doc.load_string(xml.c_str())) {
        // pugixml answers a missing node with a null handle, so an absent property gives an empty
        // text.
        auto property = [&](const char* key) {
            return std::string(doc.child("map").child("properties").find_child_by_attribute("property", "name", key)
                                   .attribute("value").as_string());
        };
        idea = property("idea");
        changes = property("changes");
        flat = property("flat");
    }
    return true;
}

SpriteType LevelSource::kind(Layer layer, int column, int row) const {
    return LevelKinds::kindOfGid(gid(layer, column, row));
}

bool LevelSource::solidAt(int column, int row) const {
    return LevelKinds::isSolid(kind(kItems, column, row)) || LevelKinds::isSolid(kind(kInfo, column, row));
}

bool LevelSource::standableAt(int column, int row) const {
    return LevelKinds::canBeStoodOn(kind(kItems, column, row)) || LevelKinds::canBeStoodOn(kind(kInfo, column, row));
}

// Climbs each column from the bottom row while the cells are solid, so a block floating over a gap
// does not count. With 100 columns, 55 topping out at row 10, 35 at row 8 and 10 pits, the share
// is 55 / 100 = 0.55.
double LevelSource::floorShare() const {
    if (width <= 0) return 0;
    std::map<int, int> columnsAt;   // ground row -> columns
    for (int c = 0; c < width; ++c) {
        int r = height - 1;
        if (!solidAt(c, r)) continue;   // a pit
        while (r > 0 && solidAt(c, r - 1)) --r;
        ++columnsAt[r];
    }
    int most = 0;
    for (const auto& [row, columns] : columnsAt) most = std::max(most, columns);
    return double(most) / double(width);
}
