// Textures after a scene change: leaving level 1 for level select lets go of the pictures only
// the level showed, while those level select shows stay cached (and come back when needed).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/nodes/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "levels/level_1.h"
#include "screens/level_screen.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

// Layer points of an unshrunk level (the record host shows no banner): the story overlay's two
// continue buttons, the settings gear, its level-list button and the exit popup's Yes.
constexpr float kStoryContinue[2] = {516, 143}, kInstructionContinue[2] = {526, 191};
constexpr float kGear[2] = {61, 704}, kLevelList[2] = {61, 608}, kYes[2] = {812, 544};

// The names of the textures the sprites under `root` show.
void shownTextures(lv::Node* root, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<lv::Sprite*>(root); s && s->getTexture()) {
        out.insert(s->getTexture()->name());
    }
    for (lv::Node* child : root->getChildren()) shownTextures(child, out);
}

class TextureRelease : public GameTest {};

TEST_F(TextureRelease, LeavingLevelOneForLevelSelectLetsGoOfTheLevelsOwnPictures) {
    auto& cache = lv::TextureCache::getInstance();
    run(level_1::createScene());
    wait(1.1);
    tap(kStoryContinue[0], kStoryContinue[1]);
    wait(2.3);
    tap(kInstructionContinue[0], kInstructionContinue[1]);
    wait(1.5);
    std::set<std::string> inLevel;
    shownTextures(scene(), inLevel);
    ASSERT_GT(inLevel.size(), 10u);
    const size_t cachedInLevel = cache.size();

    tap(kGear[0], kGear[1]);
    wait(2);
    tap(kLevelList[0], kLevelList[1]);
    wait(1);
    tap(kYes[0], kYes[1]);
    for (int i = 0; i < 300 && !find<Level_Screen>(); ++i) frames(1);
    ASSERT_NE(find<Level_Screen>(), nullptr) << traceText();
    wait(2.5);  // any fade over, the level's scene freed

    std::set<std::string> inSelect;
    shownTextures(scene(), inSelect);
    for (const std::string& name : inLevel) {
        if (inSelect.count(name)) continue;
        EXPECT_EQ(cache.getTextureForKey(name), nullptr) << name << " stayed after the level";
    }
    for (const std::string& name : inSelect) {
        EXPECT_NE(cache.getTextureForKey(name), nullptr) << name;
    }
    EXPECT_LT(cache.size(), cachedInLevel);
}

}  // namespace
