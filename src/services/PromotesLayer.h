// The icon wall of the maker's other apps: two bouncing vertical lists at the
// screen's sides, apps not yet installed first, each icon opening its store
// page. Empty until a house-ads configuration with promotions has loaded.
#pragma once

#include "engine/Layer.h"

class PromotesLayer : public engine::Layer {
public:
    static engine::RefPtr<PromotesLayer> create();
    bool init() override;
};
