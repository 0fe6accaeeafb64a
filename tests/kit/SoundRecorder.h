// The sounds the game asks for, taken from its "MSG_PLAY_SOUND" events, so a
// test reads what would have played.
#pragma once

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/EventDispatcher.h"

namespace testkit {

class SoundRecorder {
public:
    // Listens on the director's dispatcher from now on; a reset of the director
    // drops the listener with every other one.
    void recordSounds() {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "MSG_PLAY_SOUND", [this](engine::EventCustom* e) { sounds.push_back(*static_cast<std::string*>(e->getUserData())); });
    }

    // The sounds asked for since the last call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> s;
        s.swap(sounds);
        return s;
    }

    std::vector<std::string> sounds;
};

}  // namespace testkit
