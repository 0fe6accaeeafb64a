// A house ad on the notification layer: the ad's picture over the whole
// height of the screen and a close mark in the top-right corner. A tap on the
// close mark only closes it; a tap elsewhere opens the advertised app's store
// page. Either way the ad is taken down ("MSG_HIDE_MY_ADS").
#pragma once

#include <string>

#include "engine/Events.h"
#include "engine/Layer.h"

class AdsLayer : public engine::Layer {
public:
    // A plain layer holding an opaque dark backdrop and the ad above it.
    static engine::RefPtr<engine::Layer> createLayer(const std::string& picPath, const std::string& url, int index);
    static engine::RefPtr<AdsLayer> create(const std::string& picPath, const std::string& url, int index);
    void onExit() override;
    ~AdsLayer() override;

    engine::RectF closeArea() const { return closeArea_; }

    // The handle of its touch listener.
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener;

private:
    bool initAd(const std::string& picPath, const std::string& url, int index);
    void removeListener();
    // The ad was tapped (opened) or closed: report it and take the ad down.
    void ended(bool opened, const std::string& url);

    std::string label_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
    engine::RectF closeArea_;
};
