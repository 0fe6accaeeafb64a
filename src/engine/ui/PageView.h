// Horizontal pages, each the size of the view, side by side in the inner
// container. A drag moves them; on release the view settles on the nearest
// page, or on the next one in the drag's direction after a fast flick. Past
// the first and last page the drag moves at half speed and springs back.
//
// getCurrentPageIndex() is the page the view rests on or is heading for: it
// changes as soon as a scroll is decided. TURNING is sent when a scroll that
// followed a drag or an animated scrollToPage comes to rest.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageViewCallback = std::function<void(Ref*, EventType)>;

    // Release speed (units per second) that turns a page whatever the distance.
    static constexpr float kFlickSpeed = 600.0f;
    // Shortest drag that may count as a flick.
    static constexpr float kFlickMinDistance = 20.0f;
    // Duration of the snap and of an animated scrollToPage.
    static constexpr float kScrollDuration = 0.3f;

    static RefPtr<PageView> create();

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    size_t getPageCount() const { return pages_.size(); }
    Widget* getPage(int index) const;
    const std::vector<RefPtr<Widget>>& getPages() const { return pages_; }

    // Animated; an index out of range is clamped.
    void scrollToPage(int index);
    void scrollToPage(int index, float seconds);
    // At once, without an event.
    void setCurrentPageIndex(int index);
    int getCurrentPageIndex() const { return current_; }

    void addEventListener(PageViewCallback callback) { callback_ = std::move(callback); }

    // Page indicator: a row of dots under the pages, the current one in its own colour.
    void setIndicatorEnabled(bool on) { indicatorEnabled_ = on; }
    bool isIndicatorEnabled() const { return indicatorEnabled_; }
    // Centre of the row, in the view's space.
    void setIndicatorPosition(const Vec2f& p);
    const Vec2f& getIndicatorPosition() const { return indicatorPosition_; }
    // The same as a fraction of the view's size.
    void setIndicatorPositionAsAnchorPoint(const Vec2f& a);
    void setIndicatorSelectedIndexColor(const Color3B& c) { selectedColor_ = c; }
    const Color3B& getIndicatorSelectedIndexColor() const { return selectedColor_; }
    void setIndicatorIndexNodesColor(const Color3B& c) { nodesColor_ = c; }
    const Color3B& getIndicatorIndexNodesColor() const { return nodesColor_; }
    void setIndicatorIndexNodesOpacity(uint8_t o) { nodesOpacity_ = o; }
    void setIndicatorSpaceBetweenIndexNodes(float d) { indicatorSpacing_ = d; }
    float getIndicatorSpaceBetweenIndexNodes() const { return indicatorSpacing_; }
    void setIndicatorIndexNodesRadius(float r) { indicatorRadius_ = r; }
    // Dot centres in the view's space, in page order.
    std::vector<Vec2f> getIndicatorDotPositions() const;

    void setContentSize(const SizeF& size) override;

protected:
    PageView();
    void onDragMoved(Vec2f delta) override;
    void onDragReleased(bool dragged, Vec2f velocity, Vec2f delta) override;
    void onAutoScrollFinished() override;
    void drawOverlay(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    void layoutPages();
    float pageX(int index) const { return -float(index) * getContentSize().width; }
    int nearestPage() const;
    int clampIndex(int index) const;
    void turnTo(int index, float seconds);

    std::vector<RefPtr<Widget>> pages_;
    int current_ = 0;
    bool eventPending_ = false;
    PageViewCallback callback_;

    bool indicatorEnabled_ = false;
    bool indicatorByAnchor_ = true;
    Vec2f indicatorAnchor_{0.5f, 0.1f};
    Vec2f indicatorPosition_;
    Color3B selectedColor_{100, 100, 255};
    Color3B nodesColor_;
    uint8_t nodesOpacity_ = 160;
    float indicatorSpacing_ = 23.0f;
    float indicatorRadius_ = 7.0f;
};

}  // namespace engine::ui
