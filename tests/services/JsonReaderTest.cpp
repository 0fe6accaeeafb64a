// The one reader of outside JSON: a size cap, a nesting cap, and reasons
// that say which; files read no further than the cap.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesTestSupport.h"
#include "engine/JsonReader.h"

using engine::JsonReader;
using services_test::ScratchDir;
using services_test::writeFile;

namespace {

// Opens and closes the same number of levels: a depth of 2 gives [[]].
std::string nested(int depth, char open = '[', char close = ']') {
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
}

// Wraps from the inside out: a depth of 2 gives {"a":{"a":1}}. The number in the middle is no
// level of its own, so the depth equals the count of objects.
std::string nestedObjects(int depth) {
    std::string text = "1";
    for (int i = 0; i < depth; ++i) text = "{\"a\":" + text + "}";
    return text;
}

TEST(JsonReaderTest, TextsAreReadOrRefusedWithTheReason) {
    const size_t cap = 64 * 1024;
    struct Case {
        const char* what;
        std::string text;
        size_t maxBytes;
        const char* reason;   // "" when the text reads
    } cases[] = {
        {"an object", R"({"a": [1, 2, {"b": null}]})", cap, ""},
        {"a byte-order mark first", "\xEF\xBB\xBF{\"a\": 1}", cap, ""},
        {"arrays to the nesting cap", nested(JsonReader::kMaxDepth), cap, ""},
        {"objects to the nesting cap", nestedObjects(JsonReader::kMaxDepth), cap, ""},
        {"arrays one past the cap", nested(JsonReader::kMaxDepth + 1), cap, "nested deeper than 256 levels"},
        {"objects one past the cap", nestedObjects(JsonReader::kMaxDepth + 1), cap, "nested deeper than 256 levels"},
        {"deep inside a good object", "{\"ok\": true, \"x\": " + nested(30000) + "}", cap, "nested deeper"},
        {"a megabyte of [", std::string(1 << 20, '['), 2 << 20, "nested deeper"},
        {"a megabyte of [ over a small cap", std::string(1 << 20, '['), cap, "larger than 64 KiB"},
        {"one byte over the cap", std::string(cap - 1, ' ') + "{}", cap, "larger than 64 KiB"},
        {"cut short", R"({"a": )", cap, "malformed JSON at byte 6"},
        {"trailing text", "{} x", cap, "malformed JSON at byte 3"},
        {"empty", "", cap, "malformed JSON at byte 0"},
    };
    // The table fixes the order of the checks: a megabyte of brackets over the 64 KiB cap is
    // refused for its size, and for nesting only under a 2 MiB cap. Byte positions count from 0,
    // so "{} x" fails at 3, where the x stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        std::string reason;
        const bool ok = JsonReader::parse(c.text, c.maxBytes, doc, reason);
        // An empty reason in the table stands for success, so one column gives both the expected
        // result and the message.
        EXPECT_EQ(ok, std::string(c.reason).empty()) << reason;
        if (!ok) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

TEST(JsonReaderTest, FilesAreReadNoFurtherThanTheCap) {
    ScratchDir dir;
    writeFile(dir / "good.json", R"({"a": 1})");
    // 1000 spaces and two braces make 1002 bytes. The cases read it with a cap of 1002 and refuse
    // it at 1001, so the cap itself is still allowed.
    writeFile(dir / "full.json", std::string(1000, ' ') + "{}");
    // Lies under its 1 MiB cap, so the nesting check has to refuse it.
    writeFile(dir / "deep.json", std::string(200000, '['));
    // Sparse: costs no disk, and must not be read.
    writeFile(dir / "swollen.json", "{}");
    // Grows the valid two-byte file to 1 GiB, far past its 64 KiB cap.
    std::filesystem::resize_file(dir / "swollen.json", uintmax_t(1) << 30);
    std::filesystem::create_directory(dir / "folder.json");
    struct Case {
        std::string path;
        size_t maxBytes;
        const char* reason;   // "" when it reads
    } cases[] = {
        {dir / "good.json", 1024, ""},
        {dir / "full.json", 1002, ""},
        {dir / "full.json", 1001, "larger than 1001 bytes"},
        {dir / "deep.json", 1 << 20, "nested deeper"},
        {dir / "swollen.json", 64 * 1024, "larger than 64 KiB"},
        {dir / "folder.json", 1024, "not a regular file"},
        {"/dev/zero", 1024, "not a regular file"},
        {dir / "missing.json", 1024, "not found"},
    };
    // The folder and /dev/zero must be refused by their kind: a device that never ends has no size
    // to compare with the cap. A missing file gets a reason of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        rapidjson::Document doc;
        std::string reason;
        const bool ok = JsonReader::parseFile(c.path, c.maxBytes, doc, reason);
        EXPECT_EQ(ok, std::string(c.reason).empty()) << reason;
        if (!ok) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

}  // namespace
