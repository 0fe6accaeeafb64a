/*
 * Keeps the texts of a run in one shared list with a mark between those handed out and those still
 * waiting, so a text is refused as a duplicate even after it was shown.
 */
#include "app/PlayerNotice.h"

#include <algorithm>

namespace {

struct Notices {
    std::vector<std::string> posted;   // every text of the run
    size_t shown = 0;                  // the first `shown` were handed out
};

Notices& notices() {
    static Notices instance;
    return instance;
}

}  // namespace

void PlayerNotice::post(const std::string& text) {
    Notices& n = notices();
    if (text.empty() || std::find(n.posted.begin(), n.posted.end(), text) != n.posted.end()) return;
    n.posted.push_back(text);
}

std::vector<std::string> PlayerNotice::takePending() {
    Notices& n = notices();
    // With three texts posted and `shown` at 2, this copies just the third.
    std::vector<std::string> pending(n.posted.begin() + long(n.shown), n.posted.end());
    n.shown = n.posted.size();
    return pending;
}

void PlayerNotice::resetForTests() { notices() = Notices(); }
