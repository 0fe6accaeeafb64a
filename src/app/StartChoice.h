// What the first scene of a run is (the command line's --start): the title,
// the level selection, a level's intro, or a level's play scene at once.
// A screen that cannot be built (its level or layout is missing) gives the
// engine demo instead, with one message saying so. "demo" asks for the
// engine demo itself.
#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {
class Scene;
}

class StartChoice {
public:
    enum class Kind { Title, Select, Level, Play, Demo };

    StartChoice() = default;
    StartChoice(Kind kind, int level) : kind_(kind), level_(level) {}

    Kind kind() const { return kind_; }
    int level() const { return level_; }
    // "title", "select", "level:N", "play:N", "demo".
    std::string describe() const;
    // The screen class the choice starts with.
    const char* sceneClass() const;

    engine::RefPtr<engine::Scene> createScene() const;
    static engine::RefPtr<engine::Scene> createDemoScene();

private:
    Kind kind_ = Kind::Title;
    int level_ = 0;
};
