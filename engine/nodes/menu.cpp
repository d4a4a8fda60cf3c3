// Menu and image menu items: touch tracking and the images of each state.
#include "engine/nodes/menu.h"

#include <algorithm>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/nodes/sprite.h"

namespace lv {

// ---------------------------------------------------------------------------------------------
// MenuItem

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    // The item's opacity and tint are what its images show (a dimmed button is a dimmed item).
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        // The callback may remove the item or its whole scene; keep it alive for the call.
        RefPtr<MenuItem> keep(this);
        // Calls a copy, because the callback may call setCallback on this item, which would
        // destroy the function object while it is still running.
        Callback cb = callback_;
        cb(this);
    }
}

// ---------------------------------------------------------------------------------------------
// MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    return createAutoreleased<MenuItemImage>(normalImage, selectedImage, disabledImage,
                                             std::move(callback));
}

bool MenuItemImage::init(const std::string& normalImage, const std::string& selectedImage,
                         const std::string& disabledImage, Callback callback) {
    // The base init sets the centre anchor and the cascading; the images are loaded after it.
    MenuItem::init();
    callback_ = std::move(callback);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    images_.load(*this, StateImages::Which::Normal, file, 0);
    updateImages();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    images_.load(*this, StateImages::Which::Pressed, file, 0);
    updateImages();
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    images_.load(*this, StateImages::Which::Disabled, file, 0);
    updateImages();
}

// The base call comes first because updateImages reads selected_; in the other order the item
// would keep showing the image of its previous state. unselected and setEnabled follow the same
// order.
void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemImage::appendDumpFields(std::string& out) const {
    images_.appendDumpFields(out);
}

// ---------------------------------------------------------------------------------------------
// Menu

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

// Null entries are skipped, so createWithItem(nullptr) gives an empty menu rather than a null one.
Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create({item});
}

bool Menu::init() {
    // Like a layer: the position is the menu's origin, and by default that is the screen centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // This size takes no part in hit testing: itemAt checks each item's own rect, so an item
    // placed outside the size still takes touches.
    setContentSize({1024, 768});
    setPosition(512, 384);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Menu::onExit() {
    // Resets the tracking before the menu leaves the scene. With a finger id left over, touchBegan
    // would refuse every other finger after the menu came back.
    touchCancelled();
    Node::onExit();
}

// An item already pressed is not released here. The next touchMoved finds no item and unselects
// it, and touchEnded checks enabled_ before it fires.
void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
}

MenuItem* Menu::itemAt(const Vec2& world) const {
    // Converted once into the menu's space, which is the space each item's rect() is given in.
    const Vec2 local = convertToNodeSpace(world);
    const auto& children = getChildren();
    // Topmost first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A hidden or disabled item is passed over rather than blocking, so an enabled item
        // beneath it can still be hit.
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // The same finger beginning again means its end was lost (input was off when it lifted).
    if (trackedFinger_ == touch->getId()) {
        touchCancelled();
    }
    // One finger at a time: while one is tracked, a second is refused and left to other listeners.
    if (!enabled_ || trackedFinger_ != -1) {
        return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) {
        return false;
    }
    selectedItem_ = item;
    trackedFinger_ = touch->getId();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch->getId() != trackedFinger_) {
        return;
    }
    // The finger stays tracked when it is over no item, so it can slide off and back, or on to
    // another item, and the one it is lifted on fires.
    MenuItem* item = enabled_ ? itemAt(touch->getLocation()) : nullptr;
    if (item != selectedItem_) {
        if (selectedItem_) {
            selectedItem_->unselected();
        }
        selectedItem_ = item;
        if (item) {
            item->selected();
        }
    }
}

void Menu::touchEnded(Touch* touch) {
    if (touch->getId() != trackedFinger_) {
        return;
    }
    // The tracking is cleared before activate, since the callback may take the menu out of its
    // scene; the touchCancelled call in onExit then finds nothing left to release.
    trackedFinger_ = -1;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) {
        return;
    }
    item->unselected();
    // A menu or item disabled while the finger was down does not fire.
    if (enabled_ && item->isEnabled() && item->getParent() == this) {
        item->activate();
    }
}

void Menu::touchCancelled() {
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_ = nullptr;
    trackedFinger_ = -1;
}

void Menu::alignItemsVertically(float padding) {
    // Starts one padding short, so n items count n - 1 gaps. Heights 40 and 60 with padding 5 give
    // 105: y starts at 52.5, the centres land at 32.5 and -22.5, and the column ends at -52.5.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        // Places the item's middle, which relies on the centre anchor set in MenuItem::init.
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Runs left to right in child order. Widths 100 and 50 with padding 10 total 160: x starts at
    // -80, the centres land at -30 and 55, and the row ends at 80.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace lv
