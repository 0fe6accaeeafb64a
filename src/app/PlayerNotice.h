// Short messages for the player about what only stderr would otherwise say
// (progress that is not being saved, a second game on the same data folder).
// Each text is shown once a run, unobtrusively, when the next screen comes up
// (the first one at launch); the notification layer shows them.
#pragma once

#include <string>
#include <vector>

class PlayerNotice {
public:
    // A text already posted in this run is not posted again.
    static void post(const std::string& text);
    // The texts posted and not yet shown, oldest first; they count as shown.
    static std::vector<std::string> takePending();
    // Tests only: forget every text, shown or not.
    static void resetForTests();
};
