/*
 * Turns picture files, encoded bytes or ready pixels into one RGBA buffer with its size, and
 * writes such buffers out as PNG. A file is found and read through FileUtils, then either unpacked
 * with the current TextureKey or handed to initWithImageData, which decodes it with the installed
 * MediaCodecs. Both of these paths report failure through failWith, which empties the picture.
 * Size and pixels are replaced together, after the checks have passed.
 */
#include "engine/Image.h"

#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MediaCodecs.h"
#include "engine/PackedTexture.h"
#include "engine/TextureKey.h"

namespace engine {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// Answers false so that a caller can log, empty the picture and leave in one statement. A picture
// loaded earlier is lost too.
bool Image::failWith(const std::string& name, const std::string& why) {
    logMessage(LogLevel::Warning, "Image: %s: %s", name.c_str(), why.c_str());
    width_ = height_ = 0;
    data_.clear();
    return false;
}

bool Image::initWithRawData(int width, int height, std::vector<uint8_t> rgba) {
    // The product is taken in size_t, not int; a 2x3 picture needs exactly 24 bytes. A refusal
    // here is silent and keeps the earlier picture, unlike failWith.
    if (width <= 0 || height <= 0 || width > kPackedMaxSide || height > kPackedMaxSide ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return false;
    width_ = width;
    height_ = height;
    data_ = std::move(rgba);
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0) return failWith(name, "empty file");
    if (size > size_t(INT32_MAX)) return failWith(name, "file too large");
    // Refuse absurd PNG sizes before the decoder tries to allocate them.
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach to the end of the height: 8 of signature, 8 of chunk length and type, 4 each
    // of width and height. Shorter or other data goes straight to the decoder.
    if (size >= 24 && std::memcmp(data, kPngSignature, 8) == 0) {
        // PNG stores numbers high byte first: 00 00 04 00 gives 1024.
        const uint32_t w = uint32_t(data[16]) << 24 | uint32_t(data[17]) << 16 | uint32_t(data[18]) << 8 | data[19];
        const uint32_t h = uint32_t(data[20]) << 24 | uint32_t(data[21]) << 16 | uint32_t(data[22]) << 8 | data[23];
        if (w == 0 || h == 0 || w > uint32_t(kPackedMaxSide) || h > uint32_t(kPackedMaxSide))
            return failWith(name, "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
    }
    RgbaPicture picture;
    std::string error;
    if (!MediaCodecs::get().decodePicture(data, size, picture, &error)) return failWith(name, error);
    // Checked again on the decoded result, because the header test above covers only PNG data.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kPackedMaxSide || picture.height > kPackedMaxSide)
        return failWith(name, "picture size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                                  " out of range");
    width_ = picture.width;
    height_ = picture.height;
    data_ = std::move(picture.pixels);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(path);
    if (full.empty()) return failWith(path, "file not found");
    auto bytes = fu->getDataFromFile(full);
    if (!bytes) return failWith(full, "cannot read file");

    // Either sign is enough. A renamed packed file is known by its first four bytes, and a
    // ".pvr.ccz" without them still goes to unpackData, not to the picture decoder.
    const bool packedMagic = bytes->size() >= 4 && std::memcmp(bytes->data(), "BRTX", 4) == 0;
    if (!packedMagic && !endsWith(full, ".pvr.ccz")) return initWithImageData(bytes->data(), bytes->size(), full);

    std::string error;
    auto unpacked = unpackData(*bytes, TextureKey::current(), &error);
    if (!unpacked) return failWith(full, error);
    if (unpacked->kind != PackedKind::Picture) return failWith(full, "damaged: holds raw bytes, not a picture");
    width_ = unpacked->width;
    height_ = unpacked->height;
    data_ = std::move(unpacked->data);
    return true;
}

bool Image::saveToFile(const std::string& path) const { return savePNG(path, width_, height_, data_); }

bool Image::savePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // An image that failed to load is 0x0, and one emptied by takeData keeps its size but has no
    // bytes; both stop here.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logMessage(LogLevel::Warning, "Image: %s: nothing to save (size %dx%d, %zu bytes)", path.c_str(), width, height,
                   rgba.size());
        return false;
    }
    std::string error;
    if (!MediaCodecs::get().writePng(path, width, height, rgba, &error)) {
        logMessage(LogLevel::Error, "Image: %s: cannot write PNG (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
