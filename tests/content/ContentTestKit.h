// The generated resource tree (the build's "res" folder), found as the game
// finds it: the folder itself and its "res" subfolder on the search path, the
// texture key at the settings' default.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/TextureKey.h"
#include "kit/TestKit.h"

namespace contenttest {

inline void useGeneratedContent() {
    testkit::useDummyDrivers();
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({testkit::contentDir() + "/", testkit::contentDir() + "/res/"});
    std::filesystem::path writable = std::filesystem::temp_directory_path() / "brolt-content-test";
    std::filesystem::create_directories(writable);
    files->setWritablePath(writable.string() + "/");
    engine::TextureKey::resetToDefaults();
}

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        useGeneratedContent();
        ASSERT_TRUE(std::filesystem::exists(testkit::contentDir() + "/images.plist"))
            << "no generated content in " << testkit::contentDir() << ": build the target `content` first";
    }
};

// A child by a path of direct-child names, "audioNode/soundBtn"; nullptr when any step is missing.
inline engine::Node* childAt(engine::Node* root, const std::string& path) {
    engine::Node* n = root;
    size_t pos = 0;
    while (n && pos <= path.size()) {
        size_t end = path.find('/', pos);
        std::string name = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        n = n->getChildByName(name);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return n;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace contenttest
