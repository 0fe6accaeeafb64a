// The ending after the last level: a closing message with a fanfare and one
// button back to the level selection. Completing the last level again later
// shows it again.
#pragma once

#include "data/TraceNamed.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class ConScene : public engine::Layer, public TraceNamed {
public:
    // An opaque backdrop and the ending layer.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<ConScene> create();

    bool init() override;
    const char* traceName() const override { return "ConScene"; }

protected:
    ConScene() = default;
};
