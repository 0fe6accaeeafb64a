#pragma once
// A decoded picture: RGBA, 8 bits a channel, rows from the top, straight alpha.
// Reads PNG (through the platform's codecs) and our packed ".pvr.ccz"
// pictures; writes PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Decodes encoded picture bytes (PNG etc.). `name` is used in messages.
    // On failure answers false and logs one line naming the file.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& name);
    // Reads a file through FileUtils. A packed texture (".pvr.ccz", or any
    // file starting with the packed magic) is unpacked with the current
    // TextureKey; anything else is decoded by the installed codecs.
    bool initWithImageFile(const std::string& path);
    // Takes ready RGBA rows; false when the size does not match.
    bool initWithRawData(int width, int height, std::vector<uint8_t> rgba);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t> takeData() { return std::move(data_); }

    // Writes the picture as PNG; false (and one logged line) on failure.
    bool saveToFile(const std::string& path) const;
    static bool savePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

private:
    bool failWith(const std::string& name, const std::string& why);
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace engine
