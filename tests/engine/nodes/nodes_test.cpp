// Labels, menus, buttons, scroll views, progress timers and particles in a running scene on the
// null backend, driven by the director's clock and real touches injected through it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/nodes/button.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"
#include "tests/engine/nodes/font_fixture.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

// The fixed step that all waits here are counted in: 30 frames are half a second.
constexpr double kFrame = 1.0 / 60.0;

class NodesTest : public test::AssetFolder {
  protected:
    void SetUp() override {
        AssetFolder::SetUp();
        TextureCache::getInstance().removeAllTextures();
        // The sizes matter to the tests: 100 by 50 for the buttons and 160 by 100 for the item
        // decide which touches hit and which content sizes are expected.
        test::writeSolid("btn.png", 100, 50, {200, 40, 40, 255});
        test::writeSolid("btn_on.png", 100, 50, {40, 200, 40, 255});
        test::writeSolid("item.png", 160, 100, {40, 40, 200, 255});
        director().reset();
        // Cleared after the reset, so nothing logged while the previous state was taken down is
        // left in the trace.
        trace::clear();
        scene_ = Scene::create();
        director().runWithScene(scene_);
        // The lowest listener: sees whatever nobody above it swallowed.
        auto* below = EventListenerTouchOneByOne::create();
        // Counts touches that reach the scene itself. Tests read the count to tell whether a node
        // above swallowed a touch (it stays) or let it through (it grows by one).
        below->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan_;
            return true;
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(below, scene_);
    }
    void TearDown() override {
        director().reset();
        TextureCache::getInstance().removeAllTextures();
        AssetFolder::TearDown();
    }
    static Director& director() { return *Director::getInstance(); }
    // Tests give heights from the bottom of the 768 high screen, as node positions do, while
    // injected touches are measured from the top: (300, 200) becomes (300, 568).
    static Vec2 view(float x, float y) { return {x, 768 - y}; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().step(kFrame);
    }
    // Each gesture step is followed by one frame, so a tap takes two frames and a drag moves at a
    // speed that follows from its distances.
    void down(float x, float y, int finger = 0) {
        director().injectTouchDown(finger, view(x, y));
        frames(1);
    }
    void move(float x, float y, int finger = 0) {
        director().injectTouchMove(finger, view(x, y));
        frames(1);
    }
    void up(float x, float y, int finger = 0) {
        director().injectTouchUp(finger, view(x, y));
        frames(1);
    }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    // Tests compare this with a count taken earlier, so lines logged before the step they look at
    // do not matter.
    size_t logLines() { return trace::details("log").size(); }

    Scene* scene_ = nullptr;
    int belowBegan_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Label

TEST_F(NodesTest, LabelRebuildsLettersAtOnceAndKeepsThemWhenRecolored) {
    Label* label = Label::createWithTTF("Hi there", "DejaVuSans.ttf", 24);
    ASSERT_NE(label, nullptr);
    scene_->addChild(label);
    EXPECT_EQ(label->getStringLength(), 8);
    // Eight characters with the blank counted, so 7 is the last index and 8 gives null, not an
    // error.
    ASSERT_NE(label->getLetter(7), nullptr);
    EXPECT_EQ(label->getLetter(8), nullptr);
    EXPECT_FALSE(label->getLetter(2)->drawsPixels());  // the blank holds a place only

    LabelLetter* first = label->getLetter(0);
    // The typewriter effect: the letter is hidden at scale 0 and a delayed action of no length
    // brings it to full size.
    first->setScale(0);
    first->runAction(Sequence::create({DelayTime::create(0.5), ScaleTo::create(0, 1)}));
    label->setTextColor({10, 20, 30, 255});
    // It must be the very same letter object. A new one would have lost the running action and
    // stayed without its effect.
    EXPECT_EQ(label->getLetter(0), first);
    EXPECT_EQ(first->getNumberOfRunningActions(), 1u);
    // Thirty frames make up the half second of delay. The extra one leaves room for rounding in
    // the summed steps and for the scaling that follows.
    frames(31);
    EXPECT_FLOAT_EQ(first->getScale(), 1);

    label->setString("it\xE2\x80\x99s \xE2\x80\x94 ok");
    // Counted in characters, not bytes: the apostrophe and the dash take three bytes each in
    // UTF-8, so the 9 letters are stored in 13 bytes.
    EXPECT_EQ(label->getStringLength(), 9);
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getLetter(9), nullptr);
    EXPECT_EQ(label->getString(), "it\xE2\x80\x99s \xE2\x80\x94 ok");

    std::string dump;
    label->appendDumpFields(dump);
    EXPECT_EQ(dump, " text=\"it\xE2\x80\x99s \xE2\x80\x94 ok\"");
}

TEST_F(NodesTest, LabelBoxSizeAndFontSizeLayTheTextOutAgain) {
    Label* label = Label::createWithTTF("one two three four five six", "DejaVuSans.ttf", 20);
    ASSERT_NE(label, nullptr);
    // Without a width the text is not wrapped. The height of this single line is the measure for
    // the wrapped text below.
    EXPECT_EQ(label->getStringNumLines(), 1);
    const float oneLine = label->getContentSize().height;

    label->setWidth(100);
    EXPECT_GT(label->getStringNumLines(), 2);
    // The width is now that of the box, whatever the longest line measures.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 100);
    EXPECT_GT(label->getContentSize().height, 2 * oneLine);
    label->setAlignment(TextHAlignment::Center);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);

    const float before = label->getContentSize().height;
    label->setSystemFontSize(10);
    // Smaller letters need less height in the same 100 wide box, so the text must have been laid
    // out again with no frame in between.
    EXPECT_LT(label->getContentSize().height, before);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 10);

    // A fixed box height is kept even when the text needs more.
    label->setDimensions(100, 30);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 30);
    // The fixed height takes away no letters: all 27 characters, blanks included, are still there.
    EXPECT_EQ(label->getStringLength(), 27);
}

// Labels of one face and size share its glyph atlas; a label keeps the atlas texture between
// frames, and glyphs another label adds later reach that texture before the first label's next
// letter is drawn.
TEST_F(NodesTest, LabelsOfOneFaceShareAnAtlasThatShowsGlyphsAddedLater) {
    Label* first = Label::createWithTTF("ii", "DejaVuSans.ttf", 24);
    ASSERT_NE(first, nullptr);
    scene_->addChild(first);
    frames(1);
    Texture* atlas = first->atlasTexture();
    ASSERT_NE(atlas, nullptr);
    // Copied, because the same texture's used area is expected to grow when the second label
    // brings new glyphs.
    const Rect before = atlas->getOpaqueRect();
    EXPECT_GT(before.size.width, 0);

    Label* second = Label::createWithTTF("WMW", "DejaVuSans.ttf", 24);
    scene_->addChild(second);
    // No frame runs between creating the second label and these checks, so its glyphs must be in
    // the shared texture as soon as the first label asks for it.
    EXPECT_EQ(first->atlasTexture(), atlas);
    EXPECT_GT(atlas->getOpaqueRect().size.width, before.size.width);
    EXPECT_EQ(second->atlasTexture(), atlas);
    frames(1);

    second->setSystemFontSize(30);
    // Another size means another atlas. The label that kept its size must not be moved along with
    // it.
    EXPECT_NE(second->atlasTexture(), atlas);
    EXPECT_EQ(first->atlasTexture(), atlas);
}

// A node that queues one custom command a draw, counting its runs.
struct CommandNode : Node {
    int runs = 0;
    void draw(Renderer& renderer, const Affine&) override {
        // Counts when the renderer runs the command, not when the node is visited. The command
        // keeps a pointer to this node, which therefore has to live until the queue is rendered.
        renderer.addCustom([this] { ++runs; });
    }
};

// A story panel closed to scale 0 stays in the tree: its labels queue nothing (their letters are
// not even walked), while a child of another kind still draws, and the letters come back with
// the scale.
TEST_F(NodesTest, ALabelSqueezedToAPointQueuesNothingButItsOtherChildrenStillDraw) {
    // A renderer of its own, apart from the director's, so the count covers only what the visited
    // subtree queued.
    std::unique_ptr<Renderer> renderer = createNullRenderer();
    auto commands = [&](Node* root) {
        root->visit(*renderer, Affine::identity());
        renderer->render();
        return renderer->stats().commands;
    };
    // The panel has no parent to keep it alive, so the test holds the reference.
    RefPtr<Node> panel = createAutoreleased<Node>();
    Label* label = Label::createWithTTF("H H", "DejaVuSans.ttf", 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(200, 200);
    panel->addChild(label);
    struct Case {
        const char* what;
        Vec2 panelScale, labelScale;
        int commands;
    };
    // Two commands for the two H's, since the blank queues none. The rows run in order on the same
    // label, so the last one shows that the letters return after being closed. Zero on one axis is
    // enough to leave nothing to draw.
    const Case cases[] = {
        {"as made", {1, 1}, {1, 1}, 2},
        {"panel closed", {0, 0}, {1, 1}, 0},
        {"label at scale 0", {1, 1}, {0, 0}, 0},
        {"squeezed flat, not to a point", {0, 1}, {1, 1}, 0},
        {"panel open again", {1, 1}, {1, 1}, 2},
    };
    for (const Case& c : cases) {
        panel->setScale(c.panelScale.x, c.panelScale.y);
        label->setScale(c.labelScale.x, c.labelScale.y);
        EXPECT_EQ(commands(panel.get()), c.commands) << c.what;
    }

    auto* other = new CommandNode();
    // The new node's first reference is handed to the pool, and from the next line on the label
    // holds one too.
    other->autorelease();
    label->addChild(other);
    panel->setScale(0);
    // The letters add nothing at scale 0, so the one command is the custom node's. The label
    // therefore has to visit its other children even when it skips its letters.
    EXPECT_EQ(commands(panel.get()), 1);
    EXPECT_EQ(other->runs, 1);
}

TEST_F(NodesTest, MissingFontsAreReportedOnceAndFallBackToTheDefault) {
    const size_t before = logLines();
    Label* ttf = Label::createWithTTF("abc", "no_such_font.ttf", 20);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_NE(trace::details("log").back().find("no_such_font.ttf"), std::string::npos);
    // The label reports the font it really uses, not the one asked for.
    EXPECT_EQ(ttf->getTTFConfig().fontFilePath, Label::kDefaultFontFile);
    EXPECT_EQ(ttf->getStringLength(), 3);

    // A system font by a name that is not there is ordinary: the default, quietly.
    Label* system = Label::createWithSystemFont("abc", "Arial", 20);
    ASSERT_NE(system, nullptr);
    // Still the one line from the TTF label above: the system font fell back without adding its
    // own.
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_EQ(system->getStringLength(), 3);

    // setTTFConfig refuses a font it cannot use and leaves the label as it was.
    EXPECT_FALSE(ttf->setTTFConfig(TTFConfig("no_such_font.ttf", 30)));
    EXPECT_EQ(ttf->getTTFConfig().fontFilePath, Label::kDefaultFontFile);
}

// ---------------------------------------------------------------------------------------------
// Menu

TEST_F(NodesTest, MenuFiresOnReleaseInsideShowingTheSelectedImageWhileHeld) {
    int fired = 0;
    // The item is centred on the menu's position, so with its 100 by 50 image it takes touches
    // from x 250 to 350 and y 175 to 225.
    auto* item = MenuItemImage::create("btn.png", "btn_on.png", [&](Ref*) { ++fired; });
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(300, 200);
    scene_->addChild(menu);

    down(310, 210);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Pressing only changes the image. The callback waits for the release.
    EXPECT_EQ(fired, 0);
    up(310, 210);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(belowBegan_, 0);  // claimed and swallowed

    // Dragged off before release: no call.
    down(300, 200);
    // Leaving the item deselects it before the finger is lifted, so the release finds nothing to
    // fire.
    move(600, 600);
    EXPECT_FALSE(item->isSelected());
    up(600, 600);
    EXPECT_EQ(fired, 1);

    // A touch that begins beside the item is not the menu's.
    tap(300, 300);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(belowBegan_, 1);
}

TEST_F(NodesTest, DisabledOrHiddenMenusAndItemsLetTouchesThrough) {
    int fired = 0;
    auto* item = MenuItemImage::create("btn.png", "btn.png", [&](Ref*) { ++fired; });
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(300, 200);
    scene_->addChild(menu);

    struct Case {
        const char* what;
        // Each row carries its own way back, so every case starts from a menu that works and
        // differs from it in one thing.
        std::function<void()> set, undo;
    } cases[] = {
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"item disabled", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
        {"item hidden", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
    };
    int expectedBelow = 0;
    for (const Case& c : cases) {
        c.set();
        tap(300, 200);
        EXPECT_EQ(fired, 0) << c.what;
        // Exactly one more touch must get through in each row. The increment is sound inside the
        // macro because GoogleTest evaluates each argument once.
        EXPECT_EQ(belowBegan_, ++expectedBelow) << c.what;
        c.undo();
    }
    // With everything undone the same tap fires, so the silence before came from the switched-off
    // state and not from a tap that missed.
    tap(300, 200);
    EXPECT_EQ(fired, 1);

    // Disabled while the finger is down: lifting it does nothing.
    down(300, 200);
    // The press was accepted while the menu was enabled, so the state has to be looked at again on
    // release.
    menu->setEnabled(false);
    up(300, 200);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodesTest, MenuItemImagesCanBeReplacedAtRunTimeAndShowTheItemsOpacity) {
    auto* item = MenuItemImage::create("btn.png", "btn.png");
    item->setOpacity(200);
    // The opacity was set on the item but is read from its image, so it has to be passed down.
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 200);
    item->setNormalImage("item.png");
    // The replacement must take over the item's 200 as well, not start out opaque.
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 200);
    EXPECT_EQ(item->getNormalImage()->getFileName(), "item.png");
    // The item grows from 100 by 50 to the size of its new normal image, and the area it covers
    // follows.
    EXPECT_EQ(item->getContentSize(), Size(160, 100));
    std::string dump;
    item->appendDumpFields(dump);
    EXPECT_EQ(dump, " texture=\"item.png\"");
}

// ---------------------------------------------------------------------------------------------
// Button

TEST_F(NodesTest, ButtonReportsBeganMovedEndedAndCancelsWhenDraggedOff) {
    std::vector<Button::TouchEventType> events;
    Button* button = Button::create("btn.png");
    button->setPosition(500, 400);
    button->addTouchEventListener([&](Ref*, Button::TouchEventType t) { events.push_back(t); });
    scene_->addChild(button);
    using T = Button::TouchEventType;

    down(510, 410);
    move(520, 400);
    up(520, 400);
    // Both points lie on the button, which covers x 450 to 550 and y 375 to 425, so the release
    // counts as a proper end.
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED}));
    EXPECT_EQ(belowBegan_, 0);

    events.clear();
    down(500, 400);
    move(800, 100);
    up(800, 100);
    // Leaving the button still reports a move. What changes is the end: a release outside cancels.
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::CANCELED}));

    events.clear();
    button->setEnabled(false);
    tap(500, 400);
    EXPECT_TRUE(events.empty());
    // A disabled button does not swallow either, so the touch reaches the scene.
    EXPECT_EQ(belowBegan_, 1);

    button->setEnabled(true);
    // The button still gets its events, but the touch now goes on to the scene as well, which
    // brings the count to 2.
    button->setSwallowTouches(false);
    tap(500, 400);
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
    EXPECT_EQ(belowBegan_, 2);
}

// One image shows at a time: the disabled one while disabled, the pressed one while held, else
// the normal one, which also gives the size; a state without an image of its own shows the
// normal one. A button's images stay behind the button's own children.
TEST_F(NodesTest, ButtonsAndImageItemsShowTheImageOfTheirState) {
    test::writeSolid("btn_off.png", 100, 50, {90, 90, 90, 255});
    Button* button = Button::create("btn.png", "btn_on.png", "btn_off.png");
    button->setPosition(200, 600);
    // A plain node added by the user, to check at the end that images loaded later have not moved
    // in front of it.
    Node* title = Node::create();
    button->addChild(title);
    scene_->addChild(button);
    auto* item = MenuItemImage::create("btn.png", "btn_on.png", "btn_off.png");
    scene_->addChild(Menu::createWithItem(item));  // the item sits on the screen's centre

    struct Case {
        const char* what;
        Node* node;
        Vec2 at;
        // Buttons and menu items name their setters differently. Wrapping them lets one loop put
        // both through the same steps.
        std::function<void(bool)> enable;
        std::function<void(const std::string&)> disabledImage;
        std::function<void(const std::string&)> normalImage;
    };
    // One row a kind of node, kept as rows.
    // clang-format off
    const Case cases[] = {
        {"button", button, {200, 600}, [&](bool on) { button->setEnabled(on); },
         [&](const std::string& f) { button->loadTextureDisabled(f); },
         [&](const std::string& f) { button->loadTextureNormal(f); }},
        {"menu item", item, {512, 384}, [&](bool on) { item->setEnabled(on); },
         [&](const std::string& f) { item->setDisabledImage(f); },
         [&](const std::string& f) { item->setNormalImage(f); }},
    };
    // clang-format on
    auto shown = [](const Node* n) {
        // Joins the files of all visible sprites among the children. Two images showing at once
        // would give two names, so one comparison checks both which image shows and that it is the
        // only one.
        std::string files;
        for (Node* child : n->getChildren()) {
            if (auto* s = dynamic_cast<Sprite*>(child); s && s->isVisible()) {
                files += s->getFileName() + " ";
            }
        }
        return files;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.node), "btn.png ") << c.what;
        down(c.at.x, c.at.y);
        EXPECT_EQ(shown(c.node), "btn_on.png ") << c.what;
        up(c.at.x, c.at.y);
        EXPECT_EQ(shown(c.node), "btn.png ") << c.what;
        c.enable(false);
        EXPECT_EQ(shown(c.node), "btn_off.png ") << c.what;
        // An empty name takes the disabled image away. The node is still disabled, so it has to
        // fall back to the normal one.
        c.disabledImage("");
        EXPECT_EQ(shown(c.node), "btn.png ") << c.what;
        c.enable(true);
        // Replacing the normal image changes the size as well, from 100 by 50 to 160 by 100.
        c.normalImage("item.png");
        EXPECT_EQ(shown(c.node), "item.png ") << c.what;
        EXPECT_EQ(c.node->getContentSize(), Size(160, 100)) << c.what;
    }
    // The images were reloaded since the title was added, yet the title must still be the last
    // child.
    EXPECT_EQ(button->getChildren().back(), title);
}

TEST_F(NodesTest, APressWhoseEndWasLostWhileInputWasOffDoesNotBlockTheNextOne) {
    int fired = 0;
    auto* item = MenuItemImage::create("btn.png", "btn_on.png", [&](Ref*) { ++fired; });
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(300, 200);
    scene_->addChild(menu);
    std::vector<Button::TouchEventType> events;
    Button* button = Button::create("btn.png");
    button->setPosition(700, 200);
    button->addTouchEventListener([&](Ref*, Button::TouchEventType t) { events.push_back(t); });
    scene_->addChild(button);
    using T = Button::TouchEventType;

    // The first point lies on the menu item and the second on the button, so both go through the
    // same loss.
    for (const Vec2 at : {Vec2(300, 200), Vec2(700, 200)}) {
        down(at.x, at.y);
        // With the dispatcher off the release reaches nobody, and the node is left with a press
        // that has no end.
        director().getEventDispatcher().setEnabled(false);
        up(at.x, at.y);  // lost
        director().getEventDispatcher().setEnabled(true);
        tap(at.x, at.y);
    }
    // One call for two presses: the lost one does not fire late, and the tap after it works.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
    // The lost press is closed with a cancel before the next one begins, so listeners still see
    // every start matched by an end.
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::CANCELED, T::BEGAN, T::ENDED}));
}

// ---------------------------------------------------------------------------------------------
// ScrollView

class ScrollViewTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        view_ = ScrollView::create();
        view_->setDirection(ScrollView::Direction::VERTICAL);
        view_->setBounceEnabled(true);
        // The view is 600 high and its container 1000, so the container's y runs from -400 at the
        // top end to 0 at the bottom end. On screen the view covers x 30 to 230 and y 40 to 640.
        view_->setContentSize({200, 600});
        view_->setPosition(30, 40);
        view_->setInnerContainerSize({200, 1000});
        view_->setScrollBarOpacity(0);
        // Ten items of 100: item n centred at 1000 − 50 − 100 (n − 1) in the container.
        for (int n = 1; n <= 10; ++n) {
            Button* b = Button::create("item.png");
            // Tags run from 11 to 20, and the recorded events name the button by its tag.
            b->setTag(10 + n);
            b->setPosition(100, 1000 - 50 - 100 * (n - 1));
            b->addTouchEventListener([this](Ref* sender, Button::TouchEventType t) {
                events_.push_back({static_cast<Node*>(sender)->getTag(), t});
            });
            view_->addChild(b, 3);
        }
        scene_->addChild(view_);
    }
    float containerY() const { return view_->getInnerContainerPosition().y; }
    // Item n's centre on screen.
    Vec2 itemOnScreen(int n) const {
        // Children added to the view are found in its inner container. At the top end item 1 is
        // centred at 40 - 400 + 950 = 590 on screen, and each further item lies 100 lower.
        const Node* item = view_->getInnerContainer()->getChildByTag(10 + n);
        return item->convertToWorldSpace({80, 50});
    }
    ScrollView* view_ = nullptr;
    std::vector<std::pair<int, Button::TouchEventType>> events_;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndScrollsToTheBottomOverTheGivenTime) {
    EXPECT_FLOAT_EQ(containerY(), 600 - 1000);
    view_->scrollToBottom(1.0f, true);
    frames(30);
    // With easing the halfway point is not simply -200, so only the limits are checked here. The
    // end value is exact.
    EXPECT_GT(containerY(), -400);
    EXPECT_LT(containerY(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(containerY(), 0);
    EXPECT_FALSE(view_->isAutoScrolling());

    // Taken out (with cleanup) and put back, it still scrolls.
    RefPtr<ScrollView> keep(view_);
    // The scene's reference goes away here, so the test holds one of its own. Removal also cleans
    // up, and what drives the scrolling must start again once the view is back in the scene.
    view_->removeFromParent();
    scene_->addChild(view_);
    view_->scrollToTop(0.5f, false);
    frames(30);
    EXPECT_FLOAT_EQ(containerY(), -400);
}

TEST_F(ScrollViewTest, ATapOnAButtonEndsItButADragScrollsAndCancelsIt) {
    using T = Button::TouchEventType;
    const Vec2 first = itemOnScreen(1);
    tap(first.x, first.y);
    // A fatal check, because the lines after it index into the list.
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1], std::make_pair(11, T::ENDED));

    // A drag that starts on item 2 moves the list and never ends the button.
    events_.clear();
    const Vec2 second = itemOnScreen(2);
    down(second.x, second.y);
    // Item 2 is pressed at height 490 and dragged down by 80 in two moves. Once the view takes the
    // drag over, the button gets a cancel and nothing more, not even at the release.
    move(second.x, second.y - 30);
    move(second.x, second.y - 80);
    up(second.x, second.y - 80);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0], std::make_pair(12, T::BEGAN));
    EXPECT_EQ(events_[1], std::make_pair(12, T::CANCELED));
    // Dragging down at the top end: past the end at half speed, then back.
    EXPECT_LT(containerY(), -400);
    // Half a second is enough for the spring back to the end.
    frames(30);
    EXPECT_FLOAT_EQ(containerY(), -400);

    // Dragging up moves the container up with the finger, the move that started it included.
    down(130, 300);
    move(130, 320);
    move(130, 420);
    // 20 and then 100 pixels make 120. None of the way is lost to finding out that the touch is a
    // drag.
    EXPECT_NEAR(containerY(), -400 + 120, 0.01);
    // Lifted while moving fast: it glides on, slows down, and comes to rest within the ends.
    up(130, 420);
    // Lifting the finger runs one frame, and the container has already glided past -280 in it.
    EXPECT_GT(containerY(), -280);
    // Three seconds, enough for the glide to run out.
    frames(180);
    EXPECT_TRUE(!view_->isScrolling() && !view_->isAutoScrolling());
    EXPECT_FLOAT_EQ(containerY(), 0);  // the flick was strong enough to reach the bottom end

    // A finger that rests before lifting does not flick.
    down(130, 300);
    move(130, 250);
    move(130, 200);
    // Resting for ten frames uses up the speed of the drag, so the release leaves the container
    // where it is.
    frames(10);
    up(130, 200);
    const float rest = containerY();
    frames(30);
    EXPECT_FLOAT_EQ(containerY(), rest);
    // From the bottom end at 0, a drag from 300 down to 200 takes the container to -100.
    EXPECT_FLOAT_EQ(rest, -100);
    // Every touch in this test began inside the view, on a button or between them, and none of
    // them reached the scene.
    EXPECT_EQ(belowBegan_, 0);
}

TEST_F(ScrollViewTest, AChildScrolledOutOfViewTakesNoTouch) {
    // At the top end item 8 lies below the view's bottom edge (y 40) on screen.
    const Vec2 hidden = itemOnScreen(8);
    // Item 8 is centred at 250 in the container, so it lies at 40 - 400 + 250 = -110 on screen.
    ASSERT_LT(hidden.y, 40);
    tap(hidden.x, hidden.y);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(belowBegan_, 1);

    // At the bottom end the container is at 0 and the same item stands at 40 + 250 = 290, where it
    // takes touches again.
    view_->jumpToBottom();
    const Vec2 shown = itemOnScreen(8);
    ASSERT_GT(shown.y, 40);
    tap(shown.x, shown.y);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1].first, 18);
}

// ---------------------------------------------------------------------------------------------
// ProgressTimer

TEST_F(NodesTest, ProgressActionsRunOnTheDirectorsClockAndEndExactly) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("btn.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    scene_->addChild(bar);
    // The timer takes its size from the sprite it was made with.
    EXPECT_EQ(bar->getContentSize(), Size(100, 50));

    bar->runAction(ProgressTo::create(3.0, 66));
    frames(90);
    // 90 frames are 1.5 of the 3 seconds, and so half of 66.
    EXPECT_NEAR(bar->getPercentage(), 33, 0.01);
    frames(90);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 66);

    bar->runAction(ProgressFromTo::create(1.0, 100, 0));
    frames(1);
    // Starts from the given 100 and not from the 66 the bar stood at. One frame takes off a
    // sixtieth of the way, leaving about 98.3.
    EXPECT_NEAR(bar->getPercentage(), 100 - 100.0 / 60, 0.01);
    frames(59);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);

    bar->setPercentage(140);
    // Values above 100 are cut to 100.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    std::string dump;
    bar->setPercentage(37.5f);
    bar->appendDumpFields(dump);
    EXPECT_EQ(dump, " percent=37.5");
}

// ---------------------------------------------------------------------------------------------
// ParticleSystem

const char* kPlist =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
    "<key>maxParticles</key><integer>40</integer>"
    "<key>duration</key><real>0.5</real>"
    "<key>particleLifespan</key><real>0.5</real>"
    "<key>angle</key><real>90</real><key>angleVariance</key><real>180</real>"
    "<key>speed</key><real>100</real><key>speedVariance</key><real>20</real>"
    "<key>startParticleSize</key><real>8</real>"
    "<key>textureFileName</key><string>btn.png</string>"
    "</dict></plist>";

TEST_F(NodesTest, ParticlesEmitStopAndStartOverWithoutTouchingTheSharedGenerator) {
    write("burst.plist", kPlist);
    random::seed(5);
    // The first number the shared generator gives after this seed. The generator is seeded again
    // below, so drawing it here uses nothing up.
    const uint32_t expected = [] {
        random::seed(5);
        return random::random32();
    }();
    random::seed(5);

    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->getTexture()->name(), "btn.png");
    scene_->addChild(p);
    frames(15);
    // The count a quarter of a second in, kept to compare with the second run.
    const int quarter = p->getParticleCount();
    EXPECT_GT(quarter, 5);
    EXPECT_TRUE(p->isActive());
    frames(30);  // past the 0.5 s duration: emission has ended
    EXPECT_FALSE(p->isActive());
    // 85 frames in all, about 1.4 seconds, outlast the half second of emission and the half second
    // of life together.
    frames(40);  // and every particle has lived out its half second
    EXPECT_EQ(p->getParticleCount(), 0);

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    frames(15);
    // Starting over must give the same number of particles after the same time, with nothing
    // carried over from the first run.
    EXPECT_EQ(p->getParticleCount(), quarter);

    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // Still the first number after the seed, so nothing the particles did drew from the shared
    // generator.
    EXPECT_EQ(random::random32(), expected);
}

TEST_F(NodesTest, AMissingOrMalformedParticleFileGivesAnEmptySystemAndOneLogLine) {
    // Breaks off after a key with no value and no closing tags, so the file can be opened but not
    // read to its end.
    write("broken.plist", "<plist><dict><key>maxParticles</key>");
    for (const char* file : {"broken.plist", "absent.plist"}) {
        const size_t before = logLines();
        ParticleSystem* p = ParticleSystem::create(file);
        ASSERT_NE(p, nullptr);
        scene_->addChild(p);
        // Starting an empty system over must neither emit anything nor log the failure a second
        // time.
        p->resetSystem();
        frames(20);
        EXPECT_FALSE(p->isLoaded()) << file;
        EXPECT_EQ(p->getParticleCount(), 0) << file;
        // Exactly one line for the file, despite the restart and the 20 frames.
        EXPECT_EQ(logLines(), before + 1) << file;
    }
}

}  // namespace
}  // namespace lv
