// Saving a frame as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Screenshot {
public:
    // rgba: rows from the top, 4 bytes a pixel. False (and one line on
    // stderr naming the file) when it cannot be written.
    static bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace platform
