/*
 * Finds a child by name and logs a warning naming the layout file when it is not there, so a
 * screen only has to test the result for null.
 */
#include "engine/layout/LayoutChild.h"

#include "engine/Log.h"

namespace engine {

Node* layoutChild(Node* root, const std::string& layoutFile, const std::string& name) {
    if (!root) return nullptr;
    Node* node = root->getChildByName(name);
    if (!node) logMessage(LogLevel::Warning, "%s has no child \"%s\"", layoutFile.c_str(), name.c_str());
    return node;
}

void reportLayoutChildOfWrongKind(const std::string& layoutFile, const std::string& name) {
    logMessage(LogLevel::Warning, "%s: child \"%s\" is not of the kind the screen needs", layoutFile.c_str(),
               name.c_str());
}

}  // namespace engine
