#pragma once
// A named child of a loaded layout, looked up by the screens that fill it in.
// A layout without the child (or with one of another kind) is damaged content:
// one message naming the layout file and the child, and the screen goes on
// without that part.

#include <string>

#include "engine/Node.h"

namespace engine {

// The child named `name` of `root`; null (and one message) when there is none.
// A null root answers null without a message: its loader already said why.
Node* layoutChild(Node* root, const std::string& layoutFile, const std::string& name);

void reportLayoutChildOfWrongKind(const std::string& layoutFile, const std::string& name);

// The same, when the child is a T; a child of another kind is reported too.
template <class T>
T* layoutChildAs(Node* root, const std::string& layoutFile, const std::string& name) {
    Node* node = layoutChild(root, layoutFile, name);
    T* typed = dynamic_cast<T*>(node);
    if (node && !typed) reportLayoutChildOfWrongKind(layoutFile, name);
    return typed;
}

}  // namespace engine
