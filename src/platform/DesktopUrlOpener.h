// Opens a store page or web address with the desktop's opener (xdg-open).
// Only market:, http: and https: addresses are opened, and the address goes
// to the opener as one argument, never through a shell.
#pragma once

#include <string>

namespace platform {

class DesktopUrlOpener {
public:
    // Whether the address may be handed to the opener: one of the three
    // schemes, and no blanks or control characters.
    static bool isOpenable(const std::string& url);
    // Starts `program url` without waiting for it; false (and one message on
    // stderr) when the address is refused or the program cannot start.
    static bool open(const std::string& url, const std::string& program = "xdg-open");
};

}  // namespace platform
