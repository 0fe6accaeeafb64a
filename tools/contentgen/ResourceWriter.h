// Writes the resource tree: plain files, packed textures (with the texture
// key), PNG pictures and sprite sheets, each under the output folder. Keeps
// the list of what it wrote, and the first failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "SpriteSheet.h"
#include "engine/PackedTexture.h"

namespace contentgen {

class ResourceWriter {
public:
    ResourceWriter(std::string root, engine::TextureKeyParts key);

    bool writeBytes(const std::string& rel, const std::vector<uint8_t>& bytes);
    bool writeText(const std::string& rel, const std::string& text);
    bool writePng(const std::string& rel, const Canvas& picture);
    bool writePacked(const std::string& rel, const Canvas& picture);
    // "a/b.plist" and its texture "a/b.pvr.ccz"; packs the sheet first.
    bool writeSheet(const std::string& relPlist, SpriteSheet& sheet);
    bool copyFile(const std::string& from, const std::string& rel);

    const std::vector<std::string>& written() const { return written_; }
    bool ok() const { return failures_ == 0; }
    const std::string& root() const { return root_; }

    // The nonce of a packed file: FNV-1a of its name, so runs agree.
    static uint64_t nonceFor(const std::string& rel);

private:
    bool fail(const std::string& rel, const std::string& why);
    std::string full(const std::string& rel) const;

    std::string root_;
    engine::TextureKeyParts key_;
    std::vector<std::string> written_;
    int failures_ = 0;
};

}  // namespace contentgen
