// The application object while only the engine demo exists: sets up the view
// as the game will (60 Hz, design resolution by the screen's shape) and shows
// the demo; the frame loop stops in the background.
#pragma once

#include "engine/ApplicationDelegate.h"

class EngineDemoApplication : public engine::ApplicationDelegate {
public:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
