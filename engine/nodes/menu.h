// Menu and image menu items. A menu claims (and swallows) a touch that begins on one of its
// enabled, visible items, shows that item's selected image while the finger is on it, and fires
// the item's callback when the finger is lifted inside it. Menus and items are enabled and
// disabled separately. Relies on the core's one-by-one touch listener and Sprite.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/node.h"
#include "engine/nodes/state_images.h"

namespace lv {

class Sprite;
class EventListenerTouchOneByOne;
class Touch;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref*)>;

    const char* typeName() const override { return "MenuItem"; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Finger down on it / off it again.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // The finger was lifted on it: the callback runs.
    virtual void activate();
    // Its box in its parent's space (the menu's): what a touch must hit.
    Rect rect() const { return getBoundingBox(); }

    bool init() override;
    MenuItem() = default;

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
  public:
    // Empty names leave that state without an image of its own (the normal one shows instead).
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback = nullptr);

    void appendDumpFields(std::string& out) const override;

    // Replace an image at run time; the normal image sets the item's size.
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    Sprite* getNormalImage() const { return images_.normal; }
    Sprite* getSelectedImage() const { return images_.pressed; }
    Sprite* getDisabledImage() const { return images_.disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    using MenuItem::init;
    bool init(const std::string& normalImage, const std::string& selectedImage,
              const std::string& disabledImage, Callback callback);
    MenuItemImage() = default;

  private:
    void updateImages() { images_.show(*this, enabled_, selected_); }
    StateImages images_;
};

class Menu : public Node {
  public:
    static Menu* create();
    // Items in the order given (later ones on top).
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);

    const char* typeName() const override { return "Menu"; }
    void addItem(MenuItem* item) { addChild(item); }

    // A disabled menu takes no touches at all (they go to whatever lies below).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Lays the items out in a column or a row, centred on the menu's origin.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool init() override;
    void onExit() override;
    Menu() = default;

  private:
    MenuItem* itemAt(const Vec2& world) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;  // the item under the tracked finger (a child)
    int trackedFinger_ = -1;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace lv
