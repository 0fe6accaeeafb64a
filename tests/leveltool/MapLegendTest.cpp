// The test maps' legend is the drafts' legend: one tile per character, and
// the few tiles only tests draw keep characters no draft uses.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>

#include "kit/MapLegend.h"

TEST(MapLegend, EveryCharacterStandsForOneTile) {
    std::map<char, uint32_t> seen;
    std::map<uint32_t, char> drawnBy;
    for (const DraftLegend::Entry& e : DraftLegend::kEntries) {
        EXPECT_TRUE(seen.emplace(e.character, e.gid).second) << "'" << e.character << "' twice in the drafts' legend";
        drawnBy.emplace(e.gid, e.character);
        EXPECT_EQ(testkit::gidOf(e.character), e.gid) << e.character;
    }
    for (const DraftLegend::Entry& e : testkit::kTestOnlyTiles) {
        EXPECT_FALSE(seen.count(e.character)) << "'" << e.character << "' is a draft character";
        EXPECT_FALSE(drawnBy.count(e.gid)) << e.what << " has the draft character '" << drawnBy[e.gid] << "'";
        EXPECT_EQ(testkit::gidOf(e.character), e.gid) << e.character;
    }
    EXPECT_EQ(testkit::gidOf('.'), 0u);
    EXPECT_EQ(testkit::gidOf('#'), 13u);
    EXPECT_EQ(testkit::gidOf('='), 1u);
    EXPECT_NONFATAL_FAILURE(testkit::gidOf('Y'), "no tile for the map character 'Y'");
}
