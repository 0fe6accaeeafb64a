// A full-screen group of nodes, placed by its bottom-left corner.
#pragma once

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
};

}  // namespace engine
