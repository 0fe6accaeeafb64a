// A vertical list: items stacked from the top with a margin between them,
// dragged up and down. After a release the list glides on and slows down;
// with bounce on it may be pulled past its ends and springs back, without
// bounce it stops at them.
#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL };
    // Duration of the spring back after a pull past an end.
    static constexpr float kBounceDuration = 0.3f;

    static RefPtr<ListView> create();

    // The model that pushBackDefaultItem copies (kept, not shown).
    void setItemModel(Widget* model) { model_ = model; }
    Widget* getItemModel() const { return model_.get(); }
    // Appends a copy of the model; false without one.
    bool pushBackDefaultItem();
    bool insertDefaultItem(int index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(int index) const;
    const std::vector<RefPtr<Widget>>& getItems() const { return items_; }
    // -1 when the widget is not an item.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    Gravity getGravity() const { return gravity_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }

    // How far the list is scrolled down from its top: 0 .. getMaxScroll().
    float getScrollOffset() const;
    float getMaxScroll() const;
    void jumpToTop();
    void jumpToBottom();
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);

    void setContentSize(const SizeF& size) override;

protected:
    ListView();
    void onDragMoved(Vec2f delta) override;
    void onDragReleased(bool dragged, Vec2f velocity, Vec2f delta) override;
    void onIdleStep(float dt) override;
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    void layoutItems();
    void setScrollOffset(float s);
    float innerHeight() const;
    void settle();

    std::vector<RefPtr<Widget>> items_;
    RefPtr<Widget> model_;
    float margin_ = 0.0f;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    bool bounce_ = false;
    float glide_ = 0.0f;   // units per second, down the list
};

}  // namespace engine::ui
