/*
 * Turns the data element of one layer into a flat list of 32-bit GIDs. decode reads the encoding
 * and compression attributes and takes one of three routes: tile children read in place,
 * comma-separated numbers, or Base64 bytes that are inflated first when compressed. Each route
 * compares what it found with the number of cells the caller expects, so a true answer means gids
 * holds exactly count entries. No state is kept between calls, and a failure leaves its reason in
 * error.
 */
#include "engine/tilemap/TMXTileData.h"

#include <charconv>
#include <climits>
#include <optional>


#include "engine/Base64.h"
#include "engine/Inflate.h"

namespace engine {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string countMismatch(size_t found, size_t count) {
    return "data holds " + std::to_string(found) + " tiles, expected " + std::to_string(count);
}

// A short, printable excerpt of bad input for a message.
std::string excerpt(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 16)) out += (c >= 32 && c < 127) ? c : '?';
    if (s.size() > 16) out += "...";
    return out;
}

// Reads into 64 bits so that a number just past the range, such as 4294967296, still parses and is
// then refused by the UINT32_MAX test. The whole 32-bit range must pass because flip flags sit in
// the top bits. from_chars skips no blanks and takes no sign for an unsigned type, and the end
// pointer test refuses leftovers such as "12x".
bool parseGid(std::string_view token, uint32_t& out) {
    uint64_t v = 0;
    auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    if (r.ec != std::errc() || r.ptr != token.data() + token.size() || v > UINT32_MAX) return false;
    out = uint32_t(v);
    return true;
}

}  // namespace

// Walks the text as number, optional blanks, comma. Line breaks count as blanks, so rows need no
// handling of their own. After a failure gids may hold the cells read so far.
bool TMXTileData::decodeCsv(std::string_view text, size_t count, std::vector<uint32_t>& gids,
                            std::string& error) {
    gids.clear();
    gids.reserve(count);
    size_t found = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        while (i < n && isBlank(text[i])) ++i;
        if (i == n) break;
        size_t start = i;
        while (i < n && text[i] != ',' && !isBlank(text[i])) ++i;
        std::string_view token = text.substr(start, i - start);
        uint32_t gid = 0;
        // The token is empty when a comma stands where a number should: "1,,2" fails at tile 2.
        if (token.empty() || !parseGid(token, gid)) {
            error = "tile " + std::to_string(found + 1) + " is not a tile number: \"" + excerpt(token) + "\"";
            return false;
        }
        // Surplus numbers are counted but not stored, so the list never outgrows count and the
        // message can still give the true total.
        if (found < count) gids.push_back(gid);
        ++found;
        while (i < n && isBlank(text[i])) ++i;
        if (i == n) break;
        // Blanks alone do not separate numbers: "1 2" stops here, with tile 1 reported.
        if (text[i] != ',') {
            error = "tile " + std::to_string(found) + " is not followed by a comma";
            return false;
        }
        ++i;  // a trailing comma after the last number is tolerated
    }
    if (found != count) {
        error = countMismatch(found, count);
        return false;
    }
    return true;
}

bool TMXTileData::inflateExactly(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& out,
                                 std::string& error) {
    const InflateOutcome r = inflateKnownLength(data, size, expected, StreamHeader::ZlibOrGzip, out);
    if (!r.started) {
        error = size > UINT_MAX || expected >= UINT_MAX ? "compressed data is too large" : "cannot start decompression";
        return false;
    }
    // Tested before the end of the stream is, so that an overlong stream is reported as too long
    // and not as cut short.
    if (r.produced > expected) {
        error = "compressed data holds more than the " + std::to_string(expected / 4) + " tiles of the layer";
        return false;
    }
    if (!r.ended) {
        error = r.damaged ? "compressed data is damaged" : "compressed data is cut short";
        return false;
    }
    if (r.produced != expected) {
        // Four bytes make one tile: 10 bytes where 16 are expected read as 2 tiles of 4 and a
        // partial one.
        error = countMismatch(r.produced / 4, expected / 4) + (r.produced % 4 ? " (and a partial one)" : "");
        return false;
    }
    return true;
}

// gids is written only after every check has passed, so a failure on this route leaves the
// caller's list as it was.
bool TMXTileData::decodeBase64(std::string_view text, std::string_view compression, size_t count,
                               std::vector<uint32_t>& gids, std::string& error) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!isBlank(c)) compact += c;
    std::optional<std::vector<uint8_t>> raw = base64Decode(compact);
    if (!raw) {
        error = "data is not valid Base64";
        return false;
    }
    const size_t expected = count * 4;
    std::vector<uint8_t> bytes;
    if (compression.empty()) {
        if (raw->size() != expected) {
            error = countMismatch(raw->size() / 4, count) + (raw->size() % 4 ? " (and a partial one)" : "");
            return false;
        }
        bytes = std::move(*raw);
    } else if (compression == "zlib" || compression == "gzip") {
        if (!inflateExactly(raw->data(), raw->size(), expected, bytes, error)) return false;
    } else {
        error = "unknown compression \"" + excerpt(compression) + "\"";
        return false;
    }
    gids.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* p = bytes.data() + 4 * k;
        // GIDs are stored lowest byte first, and building them by shifts gives the same value on
        // any host: 01 00 00 80 becomes 0x80000001. Each byte is widened to uint32_t before the
        // shift, since a top byte of 0x80 or more would not fit a signed int.
        gids[k] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return true;
}

bool TMXTileData::decode(const pugi::xml_node& data, size_t count, std::vector<uint32_t>& gids,
                         std::string& error) {
    const std::string_view encoding = data.attribute("encoding").value();
    const std::string_view compression = data.attribute("compression").value();
    // Checked before the encoding, because the cells of a chunked map lie in the chunk children
    // and the routes below would report a misleading count.
    if (data.child("chunk")) {
        error = "data in chunks (an infinite map) is not supported";
        return false;
    }
    if (encoding.empty()) {
        if (!compression.empty()) {
            error = "compression \"" + excerpt(compression) + "\" needs the Base64 encoding";
            return false;
        }
        // The editor's oldest form: one <tile gid="..."/> per cell.
        gids.clear();
        gids.reserve(count);
        size_t found = 0;
        for (pugi::xml_node t : data.children("tile")) {
            uint32_t gid = 0;
            pugi::xml_attribute a = t.attribute("gid");
            // A tile without a gid attribute is an empty cell and keeps 0; an attribute that is
            // present but empty or not a number is an error.
            if (a && !parseGid(a.value(), gid)) {
                error = "tile " + std::to_string(found + 1) + " has a bad gid: \"" + excerpt(a.value()) + "\"";
                return false;
            }
            if (found < count) gids.push_back(gid);
            ++found;
        }
        if (found != count) {
            error = found == 0 ? std::string("layer has no tile data") : countMismatch(found, count);
            return false;
        }
        return true;
    }
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "compression \"" + excerpt(compression) + "\" needs the Base64 encoding";
            return false;
        }
        return decodeCsv(data.text().get(), count, gids, error);
    }
    if (encoding == "base64") return decodeBase64(data.text().get(), compression, count, gids, error);
    error = "unknown encoding \"" + excerpt(encoding) + "\"";
    return false;
}

}  // namespace engine
