// The generated pictures, fonts and particle lists as the game will load them: through the
// engine's sprites, labels and particle systems, in a running scene on the null backend, with
// not one log line (the engine logs every file it cannot use).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

// Loads each picture, font and particle list named in the image manifest through the engine, and
// fails if the trace holds any log line afterwards. The file ending picks the node type, and the
// nodes all join one running scene, which is then stepped so that they are also exercised after
// creation. The director, asset folder and trace are shared by the process, so the test resets
// them first and puts the folder back at the end.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(AssetsThroughEngine, EveryPictureFontAndParticleListLoadsWithoutALogLine) {
    const char* assets = std::getenv("LV_ASSETS");
    ASSERT_NE(assets, nullptr);
    const std::string previous = files::assetDir();
    files::setAssetDir(assets);
    std::vector<std::string> names;
    {
        std::ifstream in(std::string(assets) + "/manifests/images.txt");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) names.push_back(line);
    }
    ASSERT_FALSE(names.empty());

    Director& director = *Director::getInstance();
    director.reset();
    // Must come before the first node is created, so that the check at the end sees only lines
    // logged from here on.
    trace::clear();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    int pictures = 0, fonts = 0, lists = 0;
    for (const std::string& name : names) {
        if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
            Sprite* s = Sprite::create(name);
            ASSERT_NE(s, nullptr) << name;
            // Decodes the file a second time without the engine, giving an independent size to
            // compare the sprite with.
            SDL_Surface* img = IMG_Load(files::assetPath(name).c_str());
            ASSERT_NE(img, nullptr) << name;
            EXPECT_EQ(s->getContentSize().width, img->w) << name;
            EXPECT_EQ(s->getContentSize().height, img->h) << name;
            SDL_FreeSurface(img);
            scene->addChild(s);
            ++pictures;
        } else if (endsWith(name, ".ttf") || endsWith(name, ".TTF")) {
            Label* l = Label::createWithTTF("Loading... 02 : 29", name, 30);
            ASSERT_NE(l, nullptr) << name;
            EXPECT_GT(l->getContentSize().width, 0) << name;
            scene->addChild(l);
            ++fonts;
        } else if (endsWith(name, ".plist")) {
            ParticleSystem* p = ParticleSystem::create(name);
            ASSERT_NE(p, nullptr) << name;
            scene->addChild(p);
            ++lists;
        }
    }
    // Thirty steps of 1/60 s make half a second of scene time.
    for (int i = 0; i < 30; ++i) director.step(1.0 / 60.0);
    std::string logs;
    // Joins the lines so that a failure shows them all at once.
    for (const std::string& line : trace::details("log")) logs += "\n  " + line;
    EXPECT_TRUE(logs.empty()) << "the engine logged:" << logs;
    // The counts catch a manifest that has lost a whole kind of file, which the loop would pass
    // over without complaint.
    EXPECT_GT(pictures, 100);
    EXPECT_EQ(fonts, 5);
    EXPECT_EQ(lists, 6);
    director.reset();
    files::setAssetDir(previous);
}

}  // namespace
}  // namespace lv
