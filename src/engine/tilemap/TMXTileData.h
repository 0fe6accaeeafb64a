// Decoding the cells of one TMX tile layer: the <data> element in CSV, in
// Base64 (raw, zlib or gzip), or as <tile gid="..."/> children. GIDs keep
// their flip flags; the caller masks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace engine {

class TMXTileData {
public:
    // Fills gids with exactly `count` cells, rows from the top. On failure
    // answers false and sets error to the reason (no file name: the caller
    // knows which file and layer).
    static bool decode(const pugi::xml_node& data, size_t count, std::vector<uint32_t>& gids,
                       std::string& error);

    static bool decodeCsv(std::string_view text, size_t count, std::vector<uint32_t>& gids, std::string& error);
    // compression: "" (none), "zlib" or "gzip". Blanks and line breaks around
    // and inside the text are allowed, as the editor writes them.
    static bool decodeBase64(std::string_view text, std::string_view compression, size_t count,
                             std::vector<uint32_t>& gids, std::string& error);
    // Inflates a zlib or gzip stream that must hold exactly `expected` bytes;
    // never produces more than that, whatever the stream claims.
    static bool inflateExactly(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& out,
                               std::string& error);
};

}  // namespace engine
