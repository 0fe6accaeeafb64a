#pragma once
// The engine's picture and font codecs on SDL_image and SDL_ttf. Every program
// that loads pictures or draws text calls installMediaCodecs() once at start.

namespace platform {

// Installs the SDL codecs into the engine; later calls do nothing.
void installMediaCodecs();

}  // namespace platform
