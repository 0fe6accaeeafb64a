/*
 * Reads JSON text or files under a size limit and a nesting limit, and gives the reason in words
 * when it refuses. parseFile chains the two halves: readFile loads the text, then parse feeds it
 * to a rapidjson reader. The reader's events pass through DepthLimitedBuilder into the document,
 * so nesting is counted while the tree is being built. The reason is written only on failure.
 */
#include "engine/JsonReader.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace engine {

namespace {

// Hands every event on to the document, counting how deep it is.
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(rapidjson::Document& doc) : doc_(doc) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    // The copy flag must be passed on unchanged: it tells the document whether to keep its own
    // copy of the characters.
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    // The level is counted before the document sees it. Answering false makes the reader stop at
    // once with an error.
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { --depth_; return doc_.EndObject(members); }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { --depth_; return doc_.EndArray(elements); }

private:
    // With kMaxDepth at 256, the 256th open bracket passes and the 257th is refused. The flag lets
    // parse tell this stop from malformed text.
    bool enter() {
        if (++depth_ <= JsonReader::kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }

    rapidjson::Document& doc_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::string JsonReader::sizeText(size_t bytes) {
    // A larger unit is used only when it divides evenly, so the text is exact: 65536 gives "64
    // KiB", but 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool JsonReader::parse(std::string_view text, size_t maxBytes, rapidjson::Document& doc, std::string& reason) {
    if (text.size() > maxBytes) {
        reason = "larger than " + sizeText(maxBytes);
        return false;
    }
    // A UTF-8 byte-order mark, as some editors write, is not part of the JSON.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Clears what the caller had in doc, so a failed parse leaves null. Text refused above as too
    // large leaves doc untouched.
    doc.SetNull();
    // Bounded by length, since a string_view need not end in a zero byte. Offsets count from here,
    // after any byte-order mark: an error at file byte 10 is reported as 7.
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    rapidjson::Reader reader;
    DepthLimitedBuilder builder(doc);
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document&) {
        // Iterative: the reader's own stack is on the heap, not the thread's.
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, builder);
        return !result.IsError();
    };
    // Populate runs generate and takes the finished root value into doc only when it answers true.
    doc.Populate(generate);
    // Asked before IsError, because a refusal by the builder also ends as a reader error, whose
    // message would not mention depth.
    if (builder.tooDeep()) {
        reason = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (result.IsError()) {
        reason = "malformed JSON at byte " + std::to_string(result.Offset()) + ": " +
                 rapidjson::GetParseError_En(result.Code());
        return false;
    }
    return true;
}

std::optional<std::string> JsonReader::readFile(const std::string& path, size_t maxBytes, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        // A missing file is the ordinary case; other errors, such as a folder that may not be
        // entered, keep the system's words.
        reason = ec && ec != std::errc::no_such_file_or_directory ? "unreadable: " + ec.message() : "not found";
        return std::nullopt;
    }
    // A folder, a device or a pipe would give no end or no text.
    if (!fs::is_regular_file(status)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge = "larger than " + sizeText(maxBytes);
    const auto size = fs::file_size(path, ec);
    // An early refusal that saves reading. If the size cannot be had, the loop below still holds
    // the limit.
    if (!ec && size > maxBytes) {
        reason = tooLarge;
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) {
        reason = std::string("unreadable: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Counted as it comes: the file may have grown since it was measured.
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        // Exactly maxBytes is accepted and one byte more is refused, before it is appended. An
        // empty file gives an empty text, not nullopt.
        if (text.size() + n > maxBytes) {
            reason = tooLarge;
            return std::nullopt;
        }
        text.append(buffer, n);
    }
    // fread answers 0 both at the end and on an error, so only this check tells a whole text from
    // a broken one.
    if (std::ferror(f.get())) {
        reason = "unreadable: a read error";
        return std::nullopt;
    }
    return text;
}

bool JsonReader::parseFile(const std::string& path, size_t maxBytes, rapidjson::Document& doc, std::string& reason) {
    auto text = readFile(path, maxBytes, reason);
    // The text dies on return, but doc stays valid: this parse is not in situ, so strings are
    // copied into it.
    return text && parse(*text, maxBytes, doc, reason);
}

}  // namespace engine
