/*
 * Collects notes in one shared list while enabled; take() hands them over and leaves the list
 * empty.
 */
#include "data/TraceNotes.h"

namespace trace {
namespace {
bool enabled = false;
std::vector<std::string>& notes() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void note(const std::string& what) {
    if (enabled) notes().push_back(what);
}

std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(notes());
    return out;
}

// Switching off discards notes not yet taken.
void setEnabled(bool on) {
    enabled = on;
    if (!on) notes().clear();
}

}  // namespace trace
