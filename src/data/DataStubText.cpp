/*
 * Self-contained helpers for rectangles, dates and text: they work from their arguments, or the
 * clock for the date, and touch no stored state.
 */
#include <algorithm>
#include <ctime>

#include "data/DataStub.h"

// Boxes spanning x 0..10 and 15..20 give a width of 10 - 15 = -5: negative means a gap, zero means
// touching edges.
RectF DataStub::getOverlapRect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    return RectF(x0, y0, x1 - x0, y1 - y0);   // not clamped: callers read the sign
}

std::string DataStub::getDateString() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d-%m-%Y", &local);
    return text;
}

// Matches are sought in the original text only, so inserted text is not searched again: "aaa" with
// "aa" replaced by "b" gives "ba".
std::string DataStub::replaceString(const std::string& text, const std::string& search,
                                    const std::string& replacement) {
    if (search.empty()) return text;   // nothing to find; a search loop would never advance
    std::string result;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t hit = text.find(search, pos);
        if (hit == std::string::npos) break;
        result.append(text, pos, hit - pos);
        result += replacement;
        pos = hit + search.size();
    }
    result.append(text, std::min(pos, text.size()), std::string::npos);
    return result;
}

// The size test comes first because the unsigned subtraction would wrap for a longer suffix.
bool DataStub::endWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
