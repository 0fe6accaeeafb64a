// What the browser build asks of the page around it (web/page.js): full
// screen, the storage of the data folder, store links, and the end of a run.
#pragma once

#include <string>

namespace platform::web {

class WebPage {
public:
    // The whole page in full screen (the canvas follows the page's size).
    static bool isFullscreen();
    static void setFullscreen(bool on);
    // Files of the data folder that changed go to the browser's storage.
    static void saveChangedFiles();
    // http: and https: addresses open in a new tab; others are refused.
    static bool openUrl(const std::string& url);
    // The first frame is on the screen: the page takes its loading card away.
    static void firstFrameShown();
    // The run is over: the page says so (and a test hears the exit code).
    static void runEnded(int code);
};

}  // namespace platform::web
