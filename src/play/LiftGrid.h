// Where the level's lifts and bridges are, by columns of the map, so that the
// frame update asks only the few near a character whether it stands on them.
// Rebuilt every frame from the frame update's lift list; a lift that has moved
// is put in its new columns at once, so an answer always holds for the lifts'
// present boxes. Answers come in the order of the list, as a scan of the whole
// list would meet them.
#pragma once

#include <vector>

#include "engine/Math.h"

class Lift;

class LiftGrid {
public:
    // A column is this wide: about a walker, half a lift.
    static constexpr float kColumnWidth = 128;

    void rebuild(const std::vector<Lift*>& lifts);
    // A lift of the list has moved (its own step).
    void moved(Lift* lift);
    // Every lift whose box may meet r, in list order; a superset: the caller
    // tests each box itself. Valid until the next call.
    const std::vector<Lift*>& near(const engine::RectF& r);

private:
    struct Entry {
        Lift* lift;
        engine::RectF box;   // when it was last put in its columns
        int first, last;     // its columns, inclusive
    };
    int columnOf(float x) const;
    int firstColumn(const engine::RectF& r) const;
    int lastColumn(const engine::RectF& r) const;
    void insert(int slot);
    void erase(int slot);

    std::vector<Entry> entries_;                 // in list order
    std::vector<std::vector<int>> columns_;      // slots, ascending; the first columnCount_ in use
    size_t columnCount_ = 0;
    float originX_ = 0;
    std::vector<int> found_;
    std::vector<Lift*> answer_;
};
