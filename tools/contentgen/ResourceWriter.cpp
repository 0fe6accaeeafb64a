#include "ResourceWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Image.h"

namespace contentgen {

namespace fs = std::filesystem;

ResourceWriter::ResourceWriter(std::string root, engine::TextureKeyParts key) : root_(std::move(root)), key_(key) {}

uint64_t ResourceWriter::nonceFor(const std::string& rel) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : rel) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string ResourceWriter::full(const std::string& rel) const { return (fs::path(root_) / rel).string(); }

bool ResourceWriter::fail(const std::string& rel, const std::string& why) {
    std::fprintf(stderr, "contentgen: %s: %s\n", full(rel).c_str(), why.c_str());
    ++failures_;
    return false;
}

bool ResourceWriter::writeBytes(const std::string& rel, const std::vector<uint8_t>& bytes) {
    fs::path p = full(rel);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) return fail(rel, "cannot create the folder (" + ec.message() + ")");
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing before the test flushes the buffer, so a full disk shows in the stream state. The
    // same test catches a file that never opened.
    out.close();
    if (!out) return fail(rel, "cannot be written");
    written_.push_back(rel);
    return true;
}

bool ResourceWriter::writeText(const std::string& rel, const std::string& text) {
    return writeBytes(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

bool ResourceWriter::writePng(const std::string& rel, const Canvas& picture) {
    fs::path p = full(rel);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) return fail(rel, "cannot create the folder (" + ec.message() + ")");
    if (!engine::Image::savePNG(p.string(), picture.width(), picture.height(), picture.rgba8()))
        return fail(rel, "PNG not written");
    written_.push_back(rel);
    return true;
}

bool ResourceWriter::writePacked(const std::string& rel, const Canvas& picture) {
    std::vector<uint8_t> bytes = engine::packData(engine::PackedKind::Picture, picture.width(), picture.height(),
                                                  picture.rgba8(), key_, nonceFor(rel));
    if (bytes.empty()) return fail(rel, "the picture could not be packed");
    return writeBytes(rel, bytes);
}

bool ResourceWriter::writeSheet(const std::string& relPlist, SpriteSheet& sheet) {
    if (!sheet.pack()) return fail(relPlist, "the sheet could not be packed");
    // The name must end in ".plist", since that many characters are cut off unchecked. "a/b.plist"
    // gives the texture "a/b.pvr.ccz", and the plist refers to it as "b.pvr.ccz", without the
    // folder.
    std::string base = relPlist.substr(0, relPlist.size() - std::string(".plist").size());
    std::string texture = base + ".pvr.ccz";
    std::string textureName = fs::path(texture).filename().string();
    // The texture goes first, and if it fails the plist is not written.
    return writePacked(texture, sheet.texture()) && writeText(relPlist, sheet.plist(textureName));
}

bool ResourceWriter::copyFile(const std::string& from, const std::string& rel) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return fail(rel, "source " + from + " cannot be read");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return writeBytes(rel, bytes);
}

}  // namespace contentgen
