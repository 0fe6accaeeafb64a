// A house ad on the notification layer: the ad's picture over the whole
// height of the screen and a close mark in the top-right corner. A tap on the
// close mark only closes it; a tap elsewhere opens the advertised app's store
// page. Either way the ad is taken down ("MSG_HIDE_MY_ADS"). While it is up
// it holds the kit's ad screen.
#pragma once

#include <string>

#include "data/TraceNamed.h"
#include "engine/Events.h"
#include "engine/Layer.h"
#include "services/AdsKit.h"

class AdsLayer : public engine::Layer, public TraceNamed, public AdsKit::ScreenAd {
public:
    // A plain layer holding an opaque dark backdrop and the ad above it.
    static engine::RefPtr<engine::Layer> createLayer(const std::string& picPath, const std::string& url, int index);
    static engine::RefPtr<AdsLayer> create(const std::string& picPath, const std::string& url, int index);
    void onEnter() override;
    void onExit() override;
    ~AdsLayer() override;
    // Taken down without a tap: nothing to report.
    void takeDownForPlay() override;

    const char* traceName() const override { return "AdsLayer"; }
    bool isTraceOverlay() const override { return true; }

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
    bool holding_ = false;
};
