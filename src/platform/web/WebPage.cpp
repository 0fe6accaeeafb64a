/*
 * Carries the game's requests to the page's JavaScript, and the page's full-screen changes back to
 * the engine. Most WebPage methods wrap an EM_JS function that calls Module.broltPage; while the
 * page has not set that object, such a call does nothing. Asking for full screen and opening an
 * address use the browser's own objects instead.
 */
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/WindowControl.h"

namespace platform::web {

namespace {

EM_JS(int, pageIsFullscreen, (), { return document.fullscreenElement ? 1 : 0; });

EM_JS(void, pageSetFullscreen, (int on), {
    if (Module.broltPage) Module.broltPage.setFullscreen(!!on);
});

EM_JS(void, pageSaveChangedFiles, (), {
    if (Module.broltPage) Module.broltPage.saveChangedFiles();
});

EM_JS(void, pageOpenUrl, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

EM_JS(void, pageFirstFrameShown, (), {
    if (Module.broltPage) Module.broltPage.firstFrameShown();
});

EM_JS(void, pageRunEnded, (int code), {
    if (Module.broltPage) Module.broltPage.runEnded(code);
});

}  // namespace

bool WebPage::isFullscreen() { return pageIsFullscreen() != 0; }

void WebPage::setFullscreen(bool on) { pageSetFullscreen(on ? 1 : 0); }

void WebPage::saveChangedFiles() { pageSaveChangedFiles(); }

bool WebPage::openUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        std::printf("brolt: not opened in the browser: %s\n", url.c_str());
        return false;
    }
    pageOpenUrl(url.c_str());
    return true;
}

void WebPage::firstFrameShown() { pageFirstFrameShown(); }

void WebPage::runEnded(int code) { pageRunEnded(code); }

}  // namespace platform::web

// The page, when full screen came or went (the Escape key, the page's button).
extern "C" EMSCRIPTEN_KEEPALIVE void brolt_fullscreen_changed(int on) {
    engine::WindowControl::notifyChanged(on != 0);
}
