// The level fixture's helpers.
#include "tests/support/level_test.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/sprite.h"
#include "engine/trace/trace.h"
#include "ui/hand_indication.h"

namespace lv::test {

// Taps at fixed points after fixed waits, then polls for the overlay to go. A failed ASSERT_FALSE
// returns from this helper only, so play() still hands back its level and the test carries on
// unless it checks for a fatal failure.
void LevelTest::closeOverlay(LevelBase* level) {
    wait(1.1);
    tap(516, 143);
    wait(2.3);
    tap(526, 191);
    // overlayOpen() is asked before each frame, so no frame runs past the one that closed it; the
    // bound of 120 keeps a stuck overlay from hanging the test.
    for (int i = 0; i < 120 && level->overlayOpen(); ++i) frames(1);
    ASSERT_FALSE(level->overlayOpen());
}

bool LevelTest::inputOn() const {
    return Director::getInstance()->getEventDispatcher().isEnabled();
}

// Gives up without a failure after 900 frames, so a test that depends on input must still check
// inputOn() afterwards. Runs no frame if input is already on.
void LevelTest::untilInputOn() {
    for (int i = 0; i < 900 && !inputOn(); ++i) frames(1);
}

// The blanks around the kind make it match as a whole word, and the text is sought only from there
// on, so digits of the time can't match it. strtod stops at the first blank: "12.5 effect play"
// gives 12.5.
std::vector<double> LevelTest::times(std::string_view kind, std::string_view text) {
    std::vector<double> out;
    const std::string tag = " " + std::string(kind) + " ";
    for (const std::string& line : trace::lines()) {
        const size_t at = line.find(tag);
        if (at != std::string::npos && line.find(text, at) != std::string::npos) {
            out.push_back(std::strtod(line.c_str(), nullptr));
        }
    }
    return out;
}

// Matches as times() does, but returns a position, so two results can be compared to tell which
// event was traced first.
int LevelTest::lineOf(std::string_view kind, std::string_view text) {
    const auto& lines = trace::lines();
    const std::string tag = " " + std::string(kind) + " ";
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t at = lines[i].find(tag);
        if (at != std::string::npos && lines[i].find(text, at) != std::string::npos) return int(i);
    }
    return -1;
}

// A voice counts only where its play command starts the details, and the closing quote keeps a
// name from matching a longer one that begins with it.
std::vector<std::string> LevelTest::voicesPlayed() const {
    std::vector<std::string> out;
    for (const std::string& line : traced("effect")) {
        if (line == "stopall") out.push_back(line);
        for (const char* v : LevelBase::kPraiseVoices) {
            if (line.find(std::string("play \"") + v + "\"") == 0) out.push_back(v);
        }
        for (const char* v : LevelBase::kWrongVoices) {
            if (line.find(std::string("play \"") + v + "\"") == 0) out.push_back(v);
        }
    }
    return out;
}

int LevelTest::praises() const {
    int count = 0;
    for (const char* v : LevelBase::kPraiseVoices)
        count += countTraced("effect", "\"" + std::string(v) + "\"");
    return count;
}

int LevelTest::wrongs() const {
    int count = 0;
    for (const char* v : LevelBase::kWrongVoices)
        count += countTraced("effect", "\"" + std::string(v) + "\"");
    return count;
}

// The length check keeps size() - 2 from wrapping round on a line too short to hold two quotes;
// such a line is kept as it is.
std::vector<std::string> LevelTest::logLines() const {
    std::vector<std::string> out;
    for (const std::string& line : traced("log")) {
        // log "text": the quotes off
        out.push_back(line.size() >= 2 ? line.substr(1, line.size() - 2) : line);
    }
    return out;
}

bool LevelTest::handIdle(Hand_Indication* hand) {
    Sprite* sprite = hand->hand();
    return sprite->getOpacity() == 0 && sprite->getPosition() == Hand_Indication::parkingPoint() &&
           sprite->getNumberOfRunningActions() == 0;
}

// Looks at direct children only, not deeper; children that are no sprites fail the cast and are
// skipped.
Sprite* LevelTest::spriteOf(const Node* parent, std::string_view file) {
    for (Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getFileName() == file) return sprite;
    }
    return nullptr;
}

// The bounding box is in the parent's space, so the parent converts it, not the node. min and abs
// restore the order when a mirrored parent swaps the corners: x of 300 and 200 give a left edge of
// 200 and a width of 100.
Rect LevelTest::screenBox(const Node* node) {
    const Rect box = node->getBoundingBox();
    if (!node->getParent()) return box;
    const Vec2 a = node->getParent()->convertToWorldSpace({box.minX(), box.minY()});
    const Vec2 b = node->getParent()->convertToWorldSpace({box.maxX(), box.maxY()});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool LevelTest::isOnScreen(const Rect& box) {
    return box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= 1024 && box.maxY() <= 768;
}

bool LevelTest::drawnOver(const Node* a, const Node* b) {
    std::vector<const Node*> upA, upB;  // from the root down
    // Inserting at the front puts the root first, which lets the loop below skip the ancestors
    // both paths share.
    for (const Node* n = a; n; n = n->getParent()) upA.insert(upA.begin(), n);
    for (const Node* n = b; n; n = n->getParent()) upB.insert(upB.begin(), n);
    size_t i = 0;
    while (i < upA.size() && i < upB.size() && upA[i] == upB[i]) ++i;
    if (i == 0) return false;  // not in one tree
    // A node is drawn over its children of negative z and under the others; here neither is
    // the other's ancestor in the layouts asked about.
    if (i == upA.size() || i == upB.size()) return false;
    // The first nodes that differ are siblings under the nearest common ancestor, so their z
    // orders are comparable; the z of a and b themselves may belong to different parents.
    const Node *x = upA[i], *y = upB[i];
    if (x->getLocalZOrder() != y->getLocalZOrder())
        return x->getLocalZOrder() > y->getLocalZOrder();
    return x->getOrderOfArrival() > y->getOrderOfArrival();
}

}  // namespace lv::test
