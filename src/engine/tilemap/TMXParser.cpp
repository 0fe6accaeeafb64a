/*
 * Turns TMX text into a TMXMapInfo, or stops at the first problem and leaves one message saying
 * where it was. The parse runs from the map's own attributes to the tilesets and then the layers,
 * because a layer takes its default size from the map. Attributes does the strict number reading
 * and writes failures into the caller's error string, so the helpers just pass false upward. Size
 * limits are checked before cells are decoded, which bounds the memory a damaged file can claim.
 * Results are only handed out complete: a failure anywhere discards the whole map.
 */
#include "engine/tilemap/TMXParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <pugixml.hpp>

#include "engine/FileUtils.h"
#include "engine/tilemap/TMXTileData.h"

namespace engine {
namespace {

// Input is cut to 40 characters and anything outside printable ASCII becomes '?', so a damaged
// file cannot garble the message.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (s.size() > 40) out += "...";
    return out + "\"";
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Strict attribute reading: the first problem becomes the message.
class Attributes {
public:
    // The error string is held by reference and must outlive this object; it is written only on
    // failure.
    Attributes(pugi::xml_node node, std::string where, std::string& error)
        : node_(node), where_(std::move(where)), error_(error) {}

    bool integer(const char* name, int& out, long long lo, long long hi, bool required) {
        pugi::xml_attribute a = node_.attribute(name);
        // An optional attribute that is missing leaves out untouched, so the caller's preset value
        // serves as the default.
        if (!a) return required ? fail(std::string("missing attribute ") + name) : true;
        std::string_view s = trimmed(a.value());
        long long v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be used up: " 12 " passes after trimming, "12px" does not. A number
        // too big for long long still consumes its digits, so it gets past this test and is
        // reported as out of range below.
        if (s.empty() || r.ec == std::errc::invalid_argument || r.ptr != s.data() + s.size())
            return fail(std::string("attribute ") + name + " is not a whole number: " + quoted(a.value()));
        if (r.ec == std::errc::result_out_of_range || v < lo || v > hi)
            return fail(std::string("attribute ") + name + " is out of range " + std::to_string(lo) + ".." +
                        std::to_string(hi) + ": " + quoted(a.value()));
        // The cast is lossless as long as callers pass limits that fit an int.
        out = int(v);
        return true;
    }

    bool number(const char* name, float& out, float lo, float hi) {
        pugi::xml_attribute a = node_.attribute(name);
        if (!a) return true;
        std::string_view s = trimmed(a.value());
        float v = 0.0f;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars also accepts "inf" and "nan". The finite test is needed because NaN would
        // slip through the range comparison below, where both tests would be false.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
            return fail(std::string("attribute ") + name + " is not a number: " + quoted(a.value()));
        if (v < lo || v > hi) return fail(std::string("attribute ") + name + " is out of range: " + quoted(a.value()));
        out = v;
        return true;
    }

    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& what) {
        error_ = where_ + ": " + what;
        return false;
    }

private:
    pugi::xml_node node_;
    std::string where_;
    std::string& error_;
};

// Serves both embedded and external tilesets; where names the one being read. Spacing and margin
// may be absent and then stay 0.
bool readTilesetBody(pugi::xml_node ts, TMXTilesetInfo& info, const std::string& where, std::string& error) {
    Attributes in(ts, where, error);
    if (!in.integer("tilewidth", info.tileWidth, 1, TMXParser::kMaxTileSide, true) ||
        !in.integer("tileheight", info.tileHeight, 1, TMXParser::kMaxTileSide, true) ||
        !in.integer("spacing", info.spacing, 0, TMXParser::kMaxTileSide, false) ||
        !in.integer("margin", info.margin, 0, TMXParser::kMaxTileSide, false))
        return false;
    pugi::xml_node image = ts.child("image");
    if (!image) return in.fail("no <image> (tilesets of single pictures are not supported)");
    info.imageSource = image.attribute("source").value();
    if (info.imageSource.empty()) return in.fail("<image> without a source");
    return true;
}

bool readTileset(pugi::xml_node ts, const std::string& resourceFolder, TMXTilesetInfo& info, std::string& error) {
    // pugixml reads a missing attribute as an empty string, so a tileset without a name gets this
    // far and may still take one from its external file.
    info.name = ts.attribute("name").value();
    int firstGid = 0;
    Attributes head(ts, "tileset " + quoted(info.name), error);
    // The flip flags take the top three bits, so no GID can reach them.
    if (!head.integer("firstgid", firstGid, 1, 0x1FFFFFFF, true)) return false;
    info.firstGid = uint32_t(firstGid);

    const std::string source = ts.attribute("source").value();
    if (source.empty()) {
        info.imageFolder = resourceFolder;
        return readTilesetBody(ts, info, "tileset " + quoted(info.name), error);
    }
    // An external tileset file; its picture is relative to that file.
    const std::string path = TMXParser::joinPath(resourceFolder, source);
    const std::string where = "tileset file \"" + path + "\"";
    std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(path);
    if (!text) {
        error = where + ": file not found";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text->data(), text->size());
    if (!r) {
        error = where + ": bad XML at byte " + std::to_string(r.offset) + ": " + r.description();
        return false;
    }
    pugi::xml_node root = doc.child("tileset");
    if (!root) {
        error = where + ": no <tileset> element";
        return false;
    }
    // A name given in the map wins over the one in the file.
    if (info.name.empty()) info.name = root.attribute("name").value();
    info.imageFolder = TMXParser::folderOf(path);
    return readTilesetBody(root, info, where, error);
}

bool readLayer(pugi::xml_node layer, const TMXMapInfo& map, TMXLayerInfo& info, size_t& cellsSoFar,
               std::string& error) {
    info.name = layer.attribute("name").value();
    const std::string where = "layer " + quoted(info.name);
    Attributes in(layer, where, error);
    // Width and height are optional on a layer, and the map's size stands in for them.
    info.width = map.width;
    info.height = map.height;
    int visible = 1;
    if (!in.integer("width", info.width, 1, TMXParser::kMaxSide, false) ||
        !in.integer("height", info.height, 1, TMXParser::kMaxSide, false) ||
        !in.number("opacity", info.opacity, 0.0f, 1.0f) || !in.integer("visible", visible, 0, 1, false) ||
        !in.number("offsetx", info.offset.x, -1e7f, 1e7f) || !in.number("offsety", info.offset.y, -1e7f, 1e7f))
        return false;
    info.visible = visible != 0;
    // Widening comes before the product, because two sides of 65536 would overflow an int.
    const size_t cells = size_t(info.width) * size_t(info.height);
    if (cells > TMXParser::kMaxLayerCells)
        return in.fail(std::to_string(info.width) + " x " + std::to_string(info.height) + " cells is too large");
    // The total runs on across the layers of one map. Four layers of 2048 x 2048 cells reach the
    // limit of 16777216 exactly and pass; one more cell fails. Both limits must be tested before
    // decode, which reserves room for this many cells.
    cellsSoFar += cells;
    if (cellsSoFar > TMXParser::kMaxMapCells) return in.fail("the layers together hold too many cells");

    pugi::xml_node data = layer.child("data");
    if (!data) return in.fail("no <data>");
    std::string why;
    // decode knows only the cell count, so the layer's name and dimensions are added to its reason
    // here.
    if (!TMXTileData::decode(data, cells, info.gids, why))
        return in.fail(why + " (" + std::to_string(info.width) + " x " + std::to_string(info.height) + ")");
    return true;
}

}  // namespace

std::string TMXParser::joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || (!name.empty() && name.front() == '/')) return name;
    // A folder that already ends in a slash, such as the root, must not get a second one.
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string TMXParser::folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "a.tsx" gives "", which joinPath passes over, "/a.tsx" gives "/", and "maps/a.tsx" gives
    // "maps".
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::optional<TMXMapInfo> TMXParser::parse(std::string_view xml, const std::string& resourceFolder,
                                          std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        error = "bad XML at byte " + std::to_string(r.offset) + ": " + r.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("map");
    if (!root) {
        error = "no <map> element";
        return std::nullopt;
    }

    TMXMapInfo map;
    Attributes in(root, "map", error);
    // The view points into doc and is valid only while doc lives. A map that states no orientation
    // is taken as orthogonal.
    const std::string_view orientation = root.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal") {
        in.fail("orientation " + quoted(orientation) + " is not supported (orthogonal only)");
        return std::nullopt;
    }
    int infinite = 0;
    if (!in.integer("width", map.width, 1, kMaxSide, true) || !in.integer("height", map.height, 1, kMaxSide, true) ||
        !in.integer("tilewidth", map.tileWidth, 1, kMaxTileSide, true) ||
        !in.integer("tileheight", map.tileHeight, 1, kMaxTileSide, true) ||
        !in.integer("infinite", infinite, 0, 1, false))
        return std::nullopt;
    if (infinite) {
        in.fail("infinite maps are not supported");
        return std::nullopt;
    }

    for (pugi::xml_node ts : root.children("tileset")) {
        // Tested before reading, so no external file is opened for a tileset beyond the limit.
        if (int(map.tilesets.size()) >= kMaxTilesets) {
            error = "more than " + std::to_string(kMaxTilesets) + " tilesets";
            return std::nullopt;
        }
        TMXTilesetInfo info;
        if (!readTileset(ts, resourceFolder, info, error)) return std::nullopt;
        map.tilesets.push_back(std::move(info));
    }
    // TMXLayer finds a tile's set by searching back from the end, which works only in rising
    // order. Sorting also brings equal first GIDs together, so comparing neighbours finds every
    // clash, and a stable sort names the two in file order.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
    for (size_t i = 1; i < map.tilesets.size(); ++i) {
        if (map.tilesets[i].firstGid == map.tilesets[i - 1].firstGid) {
            error = "tilesets " + quoted(map.tilesets[i - 1].name) + " and " + quoted(map.tilesets[i].name) +
                    " both start at gid " + std::to_string(map.tilesets[i].firstGid);
            return std::nullopt;
        }
    }

    // readLayer adds to this count, so it must start outside the loop.
    size_t cells = 0;
    for (pugi::xml_node layer : root.children("layer")) {
        if (int(map.layers.size()) >= kMaxLayers) {
            error = "more than " + std::to_string(kMaxLayers) + " tile layers";
            return std::nullopt;
        }
        TMXLayerInfo info;
        if (!readLayer(layer, map, info, cells, error)) return std::nullopt;
        // Layers keep their file order, which is the order they are drawn in.
        map.layers.push_back(std::move(info));
    }
    return map;
}

}  // namespace engine
