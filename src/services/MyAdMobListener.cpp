#include "services/MyAdMobListener.h"

#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "services/AdsKit.h"

// An ad that arrives while its slot is still wanted is not shown late: it
// would cover whatever screen the player has moved on to. It waits, loaded,
// for the next slot.
void MyAdMobListener::adViewDidReceiveAd(const std::string& name) { trace::note("ad:adViewDidReceiveAd:" + name); }

void MyAdMobListener::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string&) {
    trace::note("ad:adViewDidFailToReceiveAdWithError:" + name);
    DataStub::getInstance()->breakMoreAds();
}

void MyAdMobListener::adViewWillPresentScreen(const std::string& name) {
    trace::note("ad:adViewWillPresentScreen:" + name);
    DataStub::getInstance()->breakMoreAds();
}

void MyAdMobListener::adViewDidDismissScreen(const std::string& name) {
    trace::note("ad:adViewDidDismissScreen:" + name);
    if (name == "level_complete") AdsKit::get().cacheInterstitial("level_complete");
    DataStub::getInstance()->breakMoreAds();
}

void MyAdMobListener::adViewWillDismissScreen(const std::string& name) {
    trace::note("ad:adViewWillDismissScreen:" + name);
    DataStub::getInstance()->breakMoreAds();
}

void MyAdMobListener::adViewWillLeaveApplication(const std::string& name) {
    trace::note("ad:adViewWillLeaveApplication:" + name);
}
