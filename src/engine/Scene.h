// The root of a screen. Its content size is the design size; it is placed by
// its bottom-left corner.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

}  // namespace engine
