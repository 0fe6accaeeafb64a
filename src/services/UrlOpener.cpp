/*
 * Sends an address to one replaceable, process-wide handler, or prints it to stdout while none is
 * set.
 */
#include "services/UrlOpener.h"

#include <cstdio>

#include "data/TraceNotes.h"

namespace {
UrlOpener::Handler& handlerSlot() {
    // Built on first use, so start-up order cannot matter.
    static UrlOpener::Handler handler;
    return handler;
}
}  // namespace

void UrlOpener::open(const std::string& url) {
    trace::note("url:" + url);
    if (handlerSlot()) {
        handlerSlot()(url);
        return;
    }
    std::printf("brolt: open %s\n", url.c_str());
    std::fflush(stdout);
}

void UrlOpener::setHandler(Handler handler) { handlerSlot() = std::move(handler); }
