/*
 * Traces a screen change before the Director gets the scene; a null scene returns early, leaving
 * neither note nor replacement.
 */
#include "data/ScreenFlow.h"

#include <string>

#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace screenflow {

bool replaceWith(const engine::RefPtr<engine::Scene>& scene, const char* name) {
    if (!scene) return false;
    trace::note(std::string("scene:") + name);
    engine::Director::getInstance()->replaceScene(scene.get());
    return true;
}

}  // namespace screenflow
