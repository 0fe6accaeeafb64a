// The layer above every scene: it plays the sound effects asked for with
// "MSG_PLAY_SOUND", holds the house ad while one is shown, and shows the
// player's notices (PlayerNotice) when a screen comes up.
#pragma once

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Layer.h"

class NotiLayer : public engine::Layer {
public:
    static engine::RefPtr<NotiLayer> create();
    bool init() override;
    ~NotiLayer() override;
    // Looks for a screen that has come up: the first one, or the end of a fade.
    void update(float dt) override;

    // How long a notice stays, fades included.
    static constexpr float kNoticeSeconds = 6.0f;
    static constexpr int kNoticeTag = 3;

private:
    void showNextHouseAd();
    void showNotices(const std::vector<std::string>& texts);

    bool sawScreen_ = false;
    bool wasFading_ = false;

    // Held, so that taking them out stays safe after the dispatcher dropped them.
    engine::RefPtr<engine::EventListenerCustom> soundListener_;
    engine::RefPtr<engine::EventListenerCustom> showAdsListener_;
    engine::RefPtr<engine::EventListenerCustom> hideAdsListener_;
};
