/*
 * Collects named pictures, lays them out on one texture and writes the property list of their
 * frames. Pictures are added first; pack then tries several widths, keeps the best layout and
 * copies the pixels, and plist reports that layout. Adding a picture discards the layout and the
 * texture, so pack has to run again before either is used.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace contentgen {

namespace {

constexpr int kGap = 4;       // between frames and at the texture's edges
// Must stay at most half of kGap: neighbours each fill 2 of the 4 pixels between them and so do
// not overwrite one another.
constexpr int kExtrude = 2;   // edge pixels repeated into the gap

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

void SpriteSheet::add(const std::string& name, Canvas picture) {
    pictures_[name] = std::move(picture);
    placed_.clear();
    texture_ = Canvas();
}

const Canvas& SpriteSheet::picture(const std::string& name) const {
    static const Canvas none;
    auto it = pictures_.find(name);
    return it == pictures_.end() ? none : it->second;
}

bool SpriteSheet::pack(int maxSide) {
    std::vector<const std::pair<const std::string, Canvas>*> order;
    for (const auto& p : pictures_) order.push_back(&p);
    // Equal sizes keep the map's name order, so the layout does not depend on the order of the add
    // calls.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
        if (a->second.height() != b->second.height()) return a->second.height() > b->second.height();
        return a->second.width() > b->second.width();
    });

    int bestW = 0, bestH = 0;
    std::map<std::string, Placed> best;
    for (int w = 128; w <= maxSide; w *= 2) {
        std::map<std::string, Placed> placed;
        int x = kGap, y = kGap, shelf = 0;
        bool fits = true;
        for (auto* p : order) {
            int pw = std::max(1, p->second.width()), ph = std::max(1, p->second.height());
            // A picture too wide for this width rules the width out; passing the test also means
            // that the first picture on a shelf fits.
            if (pw + 2 * kGap > w) {
                fits = false;
                break;
            }
            if (x + pw + kGap > w) {
                x = kGap;
                y += shelf + kGap;
                shelf = 0;
            }
            placed[p->first] = {x, y, pw, ph};
            x += pw + kGap;
            shelf = std::max(shelf, ph);
        }
        // Rounds the height up to a multiple of 4: a single shelf of 51 gives 4 + 51 + 4 = 59,
        // which becomes 60.
        int h = (y + shelf + kGap + 3) / 4 * 4;
        if (!fits || h > maxSide) continue;
        // The smaller longer side wins, then the smaller area: 512x200 beats 256x512. On a full
        // tie the narrower width, found first, stays.
        if (bestW == 0 || std::max(w, h) < std::max(bestW, bestH) ||
            (std::max(w, h) == std::max(bestW, bestH) && w * h < bestW * bestH)) {
            bestW = w;
            bestH = h;
            best = std::move(placed);
        }
    }
    if (bestW == 0) {
        std::fprintf(stderr, "contentgen: %zu pictures do not fit a %dx%d texture\n", pictures_.size(), maxSide,
                     maxSide);
        return false;
    }

    // Reached only after a successful search, so a failed pack leaves the former layout and
    // texture alone.
    placed_ = std::move(best);
    texture_ = Canvas(bestW, bestH);
    for (const auto& [name, at] : placed_) {
        const Canvas& pic = pictures_.at(name);
        for (int j = -kExtrude; j < at.h + kExtrude; ++j) {
            for (int i = -kExtrude; i < at.w + kExtrude; ++i) {
                // Positions outside the picture clamp to its nearest edge pixel; the minimum size
                // of 1 set above keeps the clamp range valid for an empty picture.
                int sx = std::clamp(i, 0, at.w - 1), sy = std::clamp(j, 0, at.h - 1);
                texture_.setPixel(at.x + i, at.y + j, pic.pixel(sx, sy));
            }
        }
    }
    return true;
}

std::string SpriteSheet::plist(const std::string& textureFileName) const {
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<plist version=\"1.0\"><dict>\n";
    s += "  <key>frames</key>\n  <dict>\n";
    char buf[256];
    for (const auto& [name, at] : placed_) {
        s += "    <key>" + xmlEscape(name) + "</key>\n    <dict>\n";
        std::snprintf(buf, sizeof buf, "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n", at.x, at.y,
                      at.w, at.h);
        s += buf;
        s += "      <key>offset</key><string>{0,0}</string>\n";
        s += "      <key>rotated</key><false/>\n";
        std::snprintf(buf, sizeof buf, "      <key>sourceSize</key><string>{%d,%d}</string>\n", at.w, at.h);
        s += buf;
        s += "    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    s += "    <key>format</key><integer>2</integer>\n";
    s += "    <key>textureFileName</key><string>" + xmlEscape(textureFileName) + "</string>\n";
    std::snprintf(buf, sizeof buf, "    <key>size</key><string>{%d,%d}</string>\n", texture_.width(),
                  texture_.height());
    s += buf;
    s += "  </dict>\n</dict></plist>\n";
    return s;
}

}  // namespace contentgen
