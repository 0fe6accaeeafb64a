// The ads side of the plug-in kit: full-screen interstitials by placement and
// rewarded videos by zone. The game asks through this interface only, so a
// phone build brings its own kit and nothing else changes.
#pragma once

#include <functional>
#include <memory>
#include <string>

class AdsKit {
public:
    // Called by a kit when a rewarded video of the given zone has played to its end.
    using VideoFinishedHandler = std::function<void(const std::string& zone)>;

    virtual ~AdsKit() = default;

    // Rewarded video: ready to play at once (the zone is active and an ad is loaded).
    virtual bool isRewardVideoReady(const std::string& zone) = 0;
    virtual void showRewardVideo(const std::string& zone) = 0;

    // Interstitial: one is loaded for the placement.
    virtual bool isInterstitialAvailable(const std::string& placement) = 0;
    // Asks for one to be loaded, so the next slot has an ad.
    virtual void cacheInterstitial(const std::string& placement) = 0;
    virtual void showInterstitial(const std::string& placement) = 0;

    void setVideoFinishedHandler(VideoFinishedHandler handler) { videoFinished_ = std::move(handler); }
    // For kits: report the end of a rewarded video.
    void notifyVideoFinished(const std::string& zone) {
        if (videoFinished_) videoFinished_(zone);
    }

    // The kit of this run; the desktop kit until another is set.
    static AdsKit* get();
    static void set(std::unique_ptr<AdsKit> kit);

private:
    VideoFinishedHandler videoFinished_;
};

// The kit of the desktop build: no ad network is reachable, so it has no
// video and no interstitial. It shows nothing and notes every call in the
// frame trace ("ad:WHAT").
class DesktopAdsKit : public AdsKit {
public:
    bool isRewardVideoReady(const std::string& zone) override;
    void showRewardVideo(const std::string& zone) override;
    bool isInterstitialAvailable(const std::string& placement) override;
    void cacheInterstitial(const std::string& placement) override;
    void showInterstitial(const std::string& placement) override;
};
