// Text drawn with the game's font: masks for lettering baked into pictures
// (the logo, button words) and the labels of the contact sheet.
#pragma once

#include <string>

#include "Canvas.h"

namespace contentgen::art {

class TextArt {
public:
    // Opens the font file; false (and a message) when it cannot be used.
    static bool open(const std::string& fontPath);
    static void close();
    // White text on transparent, one line, at a pixel size; empty when no font.
    static Canvas mask(const std::string& text, int size);
    // Filled text with an outline around it.
    static Canvas styled(const std::string& text, int size, const Paint& fill, float outline, Rgba outlineColour);
};

}  // namespace contentgen::art
