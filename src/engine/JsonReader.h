// The one way the game reads a JSON document it did not write in this run:
// settings, the kit's configuration, manifests and version files, the house
// ads' configuration, layouts. Each caller names the largest text it takes;
// the parse never recurses and refuses nesting deeper than kMaxDepth, so no
// file or server reply can exhaust the memory or the stack, and whatever
// walks the document afterwards (a writer, a copy) may recurse without fear.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace engine {

class JsonReader {
public:
    // Far beyond any document of ours (a layout's 64 levels of nodes take
    // about 130), far below what a recursive walk could not afford.
    static constexpr int kMaxDepth = 256;

    // Parses text into doc (a leading UTF-8 byte-order mark is skipped);
    // false with the reason: larger than maxBytes, malformed (with the byte
    // where), or nested too deep.
    static bool parse(std::string_view text, size_t maxBytes, rapidjson::Document& doc, std::string& reason);
    // The text of a regular file of at most maxBytes, reading no further than
    // that; nullopt with the reason (missing, not a file, too large, unreadable).
    static std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string& reason);
    // Both of the above.
    static bool parseFile(const std::string& path, size_t maxBytes, rapidjson::Document& doc, std::string& reason);
    // "64 KiB", "8 MiB" or "1000 bytes", for the reasons.
    static std::string sizeText(size_t bytes);
};

}  // namespace engine
