/*
 * Finds the lifts that may meet a box without scanning the whole list, by filing each lift's slot
 * in the 128-wide columns its box covers. rebuild() lays out the columns and writes each lift's
 * gridSlot, moved() refiles one lift through that slot, and near() gathers the slots from the
 * columns a box covers. Filing and asking share one clamped column calculation, so boxes outside
 * the span still meet in the end columns.
 */
#include "play/LiftGrid.h"

#include <algorithm>
#include <cmath>

#include "actors/Lift.h"

void LiftGrid::rebuild(const std::vector<Lift*>& lifts) {
    for (size_t c = 0; c < columnCount_; ++c) columns_[c].clear();
    entries_.clear();
    columnCount_ = 0;
    if (lifts.empty()) return;
    for (Lift* lift : lifts) entries_.push_back({lift, lift->getBoundingBox(), 0, -1});
    float minX = entries_.front().box.getMinX(), maxX = minX;
    for (const Entry& e : entries_) {
        minX = std::min(minX, e.box.getMinX());
        maxX = std::max(maxX, e.box.getMaxX());
    }
    // Boxes that leave this span later in the frame go to the end columns.
    originX_ = minX;
    const float span = maxX - minX;
    // A span of 300 gives 300 / 128 = 2.34, cut to 2, plus 1: three columns. A huge or
    // not-a-number span fails the test and gets a single column.
    columnCount_ = span >= 0 && span < 1e7f ? size_t(span / kColumnWidth) + 1 : 1;
    // Kept at their largest, so a frame reuses the columns' storage.
    if (columns_.size() < columnCount_) columns_.resize(columnCount_);
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
        entries_[slot].lift->gridSlot = int(slot);
        insert(int(slot));
    }
}

void LiftGrid::moved(Lift* lift) {
    const int slot = lift->gridSlot;
    // A lift outside the present list may carry a slot from an earlier one, so the entry must name
    // this very lift.
    if (slot < 0 || size_t(slot) >= entries_.size() || entries_[size_t(slot)].lift != lift) return;
    Entry& e = entries_[size_t(slot)];
    e.box = lift->getBoundingBox();
    if (firstColumn(e.box) == e.first && lastColumn(e.box) == e.last) return;
    erase(slot);
    insert(slot);
}

const std::vector<Lift*>& LiftGrid::near(const engine::RectF& r) {
    answer_.clear();
    if (entries_.empty()) return answer_;
    const int first = firstColumn(r), last = lastColumn(r);
    found_.clear();
    for (int c = first; c <= last; ++c) found_.insert(found_.end(), columns_[size_t(c)].begin(), columns_[size_t(c)].end());
    // A lift over several of the columns is found in each.
    if (first != last) {
        // Slots are list positions: sorting restores list order and puts duplicates side by side,
        // as std::unique needs.
        std::sort(found_.begin(), found_.end());
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    }
    for (int slot : found_) answer_.push_back(entries_[size_t(slot)].lift);
    return answer_;
}

int LiftGrid::columnOf(float x) const {
    const float c = (x - originX_) / kColumnWidth;
    if (c <= 0) return 0;
    const float lastColumn = float(columnCount_ - 1);
    return c >= lastColumn ? int(lastColumn) : int(c);
}

// A box edge that is not a number meets everything, as in RectF::intersectsRect.
int LiftGrid::firstColumn(const engine::RectF& r) const {
    return std::isnan(r.getMinX()) ? 0 : columnOf(r.getMinX());
}

int LiftGrid::lastColumn(const engine::RectF& r) const {
    return std::isnan(r.getMaxX()) ? int(columnCount_ - 1) : columnOf(r.getMaxX());
}

void LiftGrid::insert(int slot) {
    Entry& e = entries_[size_t(slot)];
    e.first = firstColumn(e.box);
    e.last = lastColumn(e.box);
    for (int c = e.first; c <= e.last; ++c) {
        std::vector<int>& column = columns_[size_t(c)];
        column.insert(std::upper_bound(column.begin(), column.end(), slot), slot);
    }
}

// Goes by the stored columns, because moved() has already overwritten the box; it must run before
// insert() replaces them.
void LiftGrid::erase(int slot) {
    const Entry& e = entries_[size_t(slot)];
    for (int c = e.first; c <= e.last; ++c) {
        std::vector<int>& column = columns_[size_t(c)];
        column.erase(std::lower_bound(column.begin(), column.end(), slot));
    }
}
