// The layer above every scene: it plays the sound effects asked for with
// "MSG_PLAY_SOUND" and holds the house ad while one is shown.
#pragma once

#include "engine/Events.h"
#include "engine/Layer.h"

class NotiLayer : public engine::Layer {
public:
    static engine::RefPtr<NotiLayer> create();
    bool init() override;
    ~NotiLayer() override;

private:
    void showNextHouseAd();

    // Held, so that taking them out stays safe after the dispatcher dropped them.
    engine::RefPtr<engine::EventListenerCustom> soundListener_;
    engine::RefPtr<engine::EventListenerCustom> showAdsListener_;
    engine::RefPtr<engine::EventListenerCustom> hideAdsListener_;
};
