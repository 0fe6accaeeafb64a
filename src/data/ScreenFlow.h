// The one way the screens hand over to one another: a 1-second fade through
// black, noted in the frame trace as "scene:NAME".
#pragma once

#include "engine/Ref.h"

namespace engine {
class Scene;
}

namespace screenflow {

// Replaces the running scene with scene; false (and nothing happens) when
// there is no scene to go to.
bool replaceWith(const engine::RefPtr<engine::Scene>& scene, const char* name);

}  // namespace screenflow
