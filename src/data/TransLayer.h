// The modal overlay base: a black veil at alpha 200 over whatever is below,
// and a touch listener that claims and swallows every touch, so nothing under
// the overlay can be touched while it is up.
#pragma once

#include "engine/Layer.h"

class TransLayer : public engine::Layer {
public:
    static engine::RefPtr<TransLayer> create();
    bool init() override;
};
