// A kind that tiles never stop, push or break: its four tile contacts do
// nothing (ghosts, lifts, turrets, things on rails or arcs of their own).
#pragma once

#include "world/TileInfo.h"

template <class Base>
class IgnoresTiles : public Base {
public:
    using Base::meetBottom;
    using Base::meetLeft;
    using Base::meetRight;
    using Base::meetTop;
    void meetTop(TileInfo*) override {}
    void meetBottom(TileInfo*) override {}
    void meetLeft(TileInfo*) override {}
    void meetRight(TileInfo*) override {}

protected:
    using Base::Base;
};
