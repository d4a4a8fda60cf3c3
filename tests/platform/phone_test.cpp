// The phone path in a real JVM: the host's class loads the built library with System.load, the
// JNI load hook starts the game, and the activity's surface calls launch it and run its frames.
// What the game asked of the host is read back on the Java side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/host/jvm/test_vm.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAd = "com.quillon.rorireravi";
constexpr const char* kActivity = "com.quillon.lumivale.AppActivity";
constexpr const char* kText = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kNoArg = "()Ljava/lang/String;";

TEST(PhoneLibrary, TheLoadHookStartsTheGameAndLaunchAsksTheHostForTheBanner) {
    JavaVM* vm = lv::testvm::start();
    ASSERT_NE(vm, nullptr) << lv::testvm::takeOutput();
    JNIEnv* env = lv::testvm::env();
    jobject loader = lv::testvm::newClassLoader(env, std::getenv("LV_PHONE_CLASSES"));
    ASSERT_NE(loader, nullptr);
    std::string data = (fs::temp_directory_path() / "lumivale-phone-XXXXXX").string();
    ASSERT_NE(mkdtemp(data.data()), nullptr);
    auto call = [&](const char* cls, const char* method, const char* sig, const char* arg) {
        return lv::testvm::callStaticString(env, loader, cls, method, sig, arg);
    };

    ASSERT_EQ(call(kAd, "loadGame", kText, std::getenv("LV_PHONE_LIBRARY")), "loaded")
        << lv::testvm::takeOutput();
    EXPECT_EQ(call(kAd, "drain", kNoArg, nullptr), "");  // started, not launched yet

    ASSERT_EQ(call(kActivity, "setAssets", kText, std::getenv("LV_ASSETS")), "ok");
    // Without a data folder the game does not start, rather than keep its store in the folder
    // the process runs in; the host's next call, with a folder, starts it.
    std::error_code ec;
    const fs::path stray = fs::current_path() / "lumivale_store.json";
    fs::remove(stray, ec);
    ASSERT_EQ(call(kActivity, "start", kText, ""), "started");
    ASSERT_EQ(call(kActivity, "frames", kText, "3"), "ok");
    EXPECT_EQ(call(kAd, "drain", kNoArg, nullptr), "");
    EXPECT_EQ(call(kAd, "heightQueries", kNoArg, nullptr), "0");
    EXPECT_FALSE(fs::exists(stray));
    ASSERT_EQ(call(kActivity, "start", kText, data.c_str()), "started");
    // Launch reached the host's class through the loader found while the library loaded.
    EXPECT_EQ(call(kAd, "drain", kNoArg, nullptr), "Show_Banner_Bottom");
    std::ifstream store(fs::path(data) / "lumivale_store.json");
    std::stringstream keys;
    keys << store.rdbuf();
    EXPECT_NE(keys.str().find("\"FirstTime\": true"), std::string::npos) << keys.str();

    // The loading screen asks for the banner height every frame, on through pause and resume;
    // a paused game runs no frames in between.
    ASSERT_EQ(call(kActivity, "frames", kText, "30"), "ok");
    const int afterFrames = std::stoi(call(kAd, "heightQueries", kNoArg, nullptr));
    EXPECT_GE(afterFrames, 30);
    ASSERT_EQ(call(kActivity, "pauseAndResume", kText, "10"), "ok");
    EXPECT_EQ(std::stoi(call(kAd, "heightQueries", kNoArg, nullptr)), afterFrames);
    ASSERT_EQ(call(kActivity, "frames", kText, "1"), "ok");
    EXPECT_GT(std::stoi(call(kAd, "heightQueries", kNoArg, nullptr)), afterFrames);
    EXPECT_EQ(call(kAd, "drain", kNoArg, nullptr), "");
    // The surface gone and made again (no GL here: the null renderer's view): the game's
    // frames go on meanwhile and after.
    const int beforeSurface = std::stoi(call(kAd, "heightQueries", kNoArg, nullptr));
    ASSERT_EQ(call(kActivity, "surfaceGoneAndBack", kText, "5"), "ok");
    const int whileGone = std::stoi(call(kAd, "heightQueries", kNoArg, nullptr));
    EXPECT_GE(whileGone, beforeSurface + 5);
    ASSERT_EQ(call(kActivity, "frames", kText, "1"), "ok");
    EXPECT_GT(std::stoi(call(kAd, "heightQueries", kNoArg, nullptr)), whileGone);
    EXPECT_EQ(call(kAd, "drain", kNoArg, nullptr), "");

    const std::string output = lv::testvm::takeOutput();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    EXPECT_FALSE(env->ExceptionCheck());
    fs::remove_all(data, ec);
}

}  // namespace
