// The running scene drawn headless, as the program's screenshots draw it,
// for tests that look at the pixels or keep a picture to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "platform/OffscreenRenderDevice.h"

namespace testkit {

struct SceneShot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;   // rows from the top; empty when it could not be drawn
};

// The running scene on a frame of the design size; a failure and an empty
// picture when there is no frame to draw on.
inline SceneShot shootRunningScene() {
    SceneShot shot;
    auto device = platform::OffscreenRenderDevice::create(1136, 640);
    EXPECT_TRUE(device);
    if (!device) return shot;
    engine::Renderer renderer(device.get());
    engine::Director::getInstance()->drawScene(renderer);
    if (!device->readPixels(shot.rgba, shot.w, shot.h)) {
        ADD_FAILURE() << "the frame's pixels cannot be read";
        shot = {};
    }
    return shot;
}

// The distinct colours, at 5 bits a channel, of every step-th pixel of every
// step-th row: a drawn screen has many, a blank one a few.
inline size_t coarseColours(const SceneShot& shot, int step) {
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.h; y += step)
        for (int x = 0; x < shot.w; x += step) {
            const uint8_t* p = &shot.rgba[(size_t(y) * size_t(shot.w) + size_t(x)) * 4];
            colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        }
    return colours.size();
}

}  // namespace testkit
