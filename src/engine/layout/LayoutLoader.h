// Builds node trees (and their timelines) from layout files ("node/NAME.csb",
// JSON, docs/formats.md). A file that is missing, malformed or breaks the
// schema answers nullptr and logs one line naming the file and the reason;
// a missing picture or font only logs, and the node is built without it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/layout/ActionTimeline.h"

namespace engine {

class LayoutLoader {
public:
    // Called once for every node the loader creates, parents before children,
    // after the node's fields are set and it is attached to its parent.
    using NodeHook = std::function<void(Node*)>;

    // Children nest at most this deep below the root.
    static constexpr int kMaxDepth = 64;
    // Our largest layout is some 10 KB; a file past this is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static RefPtr<Node> createNode(const std::string& file, const NodeHook& hook = nullptr);
    // The same from text in memory; `sourceName` names it in messages.
    static RefPtr<Node> createNodeFromString(const std::string& json, const std::string& sourceName,
                                             const NodeHook& hook = nullptr);

    // The file's timeline; a file without one gives an empty timeline (duration 0).
    static RefPtr<ActionTimeline> createTimeline(const std::string& file);
    static RefPtr<ActionTimeline> createTimelineFromString(const std::string& json, const std::string& sourceName);
};

}  // namespace engine
