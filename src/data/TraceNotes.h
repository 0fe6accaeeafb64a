// What happened in the current frame ("sound:Coin", "store:coin_num=3", ...),
// collected for the per-frame trace. Cheap when nobody reads it.
#pragma once

#include <string>
#include <vector>

namespace trace {

void note(const std::string& what);
// The notes since the last call, in order; empties the list.
std::vector<std::string> take();
// Off by default: notes are dropped until a trace is being written.
void setEnabled(bool on);

}  // namespace trace
