// A level's text draft (content/levels/drafts/N.txt) made into its map source.
//
// The draft is a first line "Idea: <the level's idea in a few words>" and two
// blocks, "Items:" and "Info:", each a picture of the map, top row first, one
// character a cell (the legend is in docs/levels-howto.md and in DraftLegend.h).
// Rows shorter than the widest are filled with '.'; a missing "Info:" block
// is an empty layer.
#pragma once

#include <string>

class LevelDraft {
public:
    // On failure answers false and sets `error` to "LINE:COLUMN: what" or "what".
    static bool toTmx(const std::string& draftText, std::string* tmx, std::string* error);
};
