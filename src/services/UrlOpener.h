// Opening an address outside the game (a store page). The platform sets how;
// until it does, the address is only printed, as the desktop build has no
// store to open.
#pragma once

#include <functional>
#include <string>

class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;

    // Notes "url:ADDRESS" in the frame trace, then hands the address to the handler.
    static void open(const std::string& url);
    // An empty handler restores the default (print to stdout).
    static void setHandler(Handler handler);
};
