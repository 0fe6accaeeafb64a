// Shared set-up for the engine core tests: a clean director with a running
// scene (testkit::runFrames steps its frames).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "kit/TestKit.h"

namespace coretest {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director()->resetForTests();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override { director()->resetForTests(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    engine::RefPtr<engine::Scene> scene;
    // Lifecycle logs live here: scenes still running at tear-down write to them.
    std::vector<std::string> log;
};

}  // namespace coretest
