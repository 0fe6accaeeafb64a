/*
 * Builds two side lists of icons from the promotions DataStub holds. init, called from create,
 * makes a template item, orders the promotions, then clones the template for each one whose icon
 * file is on disk and puts the clones left and right in turn. Each button carries its promotion's
 * index, which a tap turns into a URL.
 */
#include "services/PromotesLayer.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data/DataStub.h"
#include "engine/VisibleRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "services/HouseAds.h"
#include "services/UrlOpener.h"

using namespace engine;

RefPtr<PromotesLayer> PromotesLayer::create() {
    RefPtr<PromotesLayer> layer = makeRef<PromotesLayer>();
    return layer->init() ? layer : nullptr;
}

bool PromotesLayer::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    // Without promotions the layer is still valid, only empty; returning false would make create
    // give null.
    if (!data->myPromotesLoaded) return true;

    const RectF visible = VisibleRect::getVisibleRect();
    RefPtr<ui::ListView> left = ui::ListView::create();
    left->setContentSize({150, visible.size.height});
    left->setBounceEnabled(true);
    left->setItemsMargin(20);
    left->setPosition({20, 0});
    RefPtr<ui::ListView> right = ui::ListView::create();
    right->setContentSize({150, visible.size.height});
    right->setBounceEnabled(true);
    right->setItemsMargin(20);
    right->setPosition({visible.getMaxX() - 140, visible.getMinY()});
    addChild(left.get());
    addChild(right.get());

    RefPtr<ui::Button> shape = ui::Button::create("icon_shape.png", "icon_shape.png", "icon_shape.png",
                                                  ui::TextureResType::Plist);
    if (!shape) return true;
    RefPtr<ui::Panel> model = ui::Panel::create();
    model->setContentSize(shape->getContentSize());
    shape->setName("icon");
    shape->setPosition({shape->getContentSize().width / 2, shape->getContentSize().height / 2});
    model->addChild(shape.get());

    // Apps the player does not have come first, each group in document order.
    std::vector<int> order, installed;
    // With four promotions and number 1 installed, order becomes 0, 2, 3, 1; if all icons are on
    // disk, the left list gets 0 and 3, the right 2 and 1.
    for (int g = 0; g < data->myPromotesCount; ++g) {
        const rapidjson::Value* entry = data->getSubPromotesDoc(g);
        const std::string pkg = entry ? HouseAds::text(*entry, "pkg_id") : "";
        (data->isPkgInstalled(pkg) ? installed : order).push_back(g);
    }
    order.insert(order.end(), installed.begin(), installed.end());

    bool toLeft = true;
    for (int g : order) {
        const std::string icon = data->getMyPromotesPicPath(g);
        std::error_code ec;
        if (icon.empty() || !std::filesystem::is_regular_file(icon, ec)) continue;
        RefPtr<ui::Widget> item = model->clone();
        data->expandActionForNode(item.get(), 1);
        auto* button = item->getChildByName<ui::Button>("icon");
        if (!button) continue;
        // The tag is the index in the document, not the place on screen, since the tap looks the
        // URL up by it.
        button->setTag(g);
        button->loadTextures(icon, icon, icon);
        // The lambda holds the button as a raw pointer; a counted reference would make the button
        // keep itself alive.
        button->addTouchEventListener([button](Ref*, ui::Widget::TouchEventType type) {
            if (type != ui::Widget::TouchEventType::ENDED) return;
            const std::string url = DataStub::getInstance()->getMyPromotesUrl(button->getTag());
            if (!url.empty()) UrlOpener::open(url);
        });
        (toLeft ? left : right)->pushBackCustomItem(item.get());
        // Reached only after an icon is placed, so a skipped promotion does not upset the
        // alternation.
        toLeft = !toLeft;
    }
    return true;
}
