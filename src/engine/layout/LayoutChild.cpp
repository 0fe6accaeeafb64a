#include "engine/layout/LayoutChild.h"

#include <cstdio>

namespace engine {

Node* layoutChild(Node* root, const std::string& layoutFile, const std::string& name) {
    if (!root) return nullptr;
    Node* node = root->getChildByName(name);
    if (!node) std::fprintf(stderr, "brolt: %s has no child \"%s\"\n", layoutFile.c_str(), name.c_str());
    return node;
}

void reportLayoutChildOfWrongKind(const std::string& layoutFile, const std::string& name) {
    std::fprintf(stderr, "brolt: %s: child \"%s\" is not of the kind the screen needs\n", layoutFile.c_str(),
                 name.c_str());
}

}  // namespace engine
