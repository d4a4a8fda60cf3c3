// The asset generators' build step on a small CMake project of its own: a generated file that
// is deleted by hand (a name with a blank among them), or the whole asset folder, comes back on
// the next build, and a build with nothing missing runs no generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class GeneratedFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(env("LV_SOURCE_DIR").empty());
        ASSERT_FALSE(env("LV_CMAKE").empty());
        root_ = fs::temp_directory_path() / ("lv_generated_files_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        // The generator: two files and its manifest, and one line in runs.txt for each run.
        write(root_ / "src" / "gen.cmake",
              "file(WRITE \"${OUT}/tap button.mp3\" \"a\")\n"
              "file(WRITE \"${OUT}/door.png\" \"b\")\n"
              "file(WRITE \"${OUT}/manifests/made.txt\" \"tap button.mp3\\ndoor.png\\n\")\n"
              "file(APPEND \"${RUNS}\" \"run\\n\")\n");
        write(root_ / "src" / "CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\nproject(generated NONE)\n"
              "include(\"" +
                  env("LV_SOURCE_DIR") +
                  "/cmake/lumivale.cmake\")\n"
                  "add_custom_target(lv_assets ALL)\n"
                  "lv_generator(gen COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/assets\n"
                  "    -DRUNS=${CMAKE_BINARY_DIR}/runs.txt -P ${CMAKE_SOURCE_DIR}/gen.cmake\n"
                  "    DEPENDS ${CMAKE_SOURCE_DIR}/gen.cmake MANIFEST manifests/made.txt\n"
                  "    COMMENT generating)\n");
        ASSERT_EQ(run("\"" + env("LV_CMAKE") + "\" -G Ninja -S \"" + (root_ / "src").string() +
                      "\" -B \"" + (root_ / "build").string() + "\""),
                  0);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static int run(const std::string& command) {
        return std::system((command + " > /dev/null 2>&1").c_str());
    }
    int build() const {
        EXPECT_EQ(run("\"" + env("LV_CMAKE") + "\" --build \"" + (root_ / "build").string() + "\""),
                  0);
        std::ifstream in(root_ / "build" / "runs.txt");
        std::stringstream s;
        s << in.rdbuf();
        const std::string runs = s.str();
        return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
    }
    fs::path assets() const { return root_ / "build" / "assets"; }

    fs::path root_;
};

TEST_F(GeneratedFiles, AFileDeletedByHandComesBackOnTheNextBuild) {
    EXPECT_EQ(build(), 1);
    EXPECT_EQ(build(), 1) << "nothing missing, nothing changed: no run";
    struct Case {
        const char* removed;  // relative to the asset folder; "" removes the folder
    };
    const Case cases[] = {{"tap button.mp3"}, {"manifests/made.txt"}, {""}};
    int runs = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        fs::remove_all(*c.removed ? assets() / c.removed : assets());
        EXPECT_EQ(build(), ++runs);
        EXPECT_TRUE(fs::exists(assets() / "tap button.mp3"));
        EXPECT_TRUE(fs::exists(assets() / "door.png"));
    }
    EXPECT_EQ(build(), runs);
    // A changed input still runs it.
    write(root_ / "src" / "gen.cmake",
          "file(WRITE \"${OUT}/tap button.mp3\" \"a\")\nfile(WRITE \"${OUT}/door.png\" \"c\")\n"
          "file(WRITE \"${OUT}/manifests/made.txt\" \"tap button.mp3\\ndoor.png\\n\")\n"
          "file(APPEND \"${RUNS}\" \"run\\n\")\n");
    EXPECT_EQ(build(), runs + 1);
}

}  // namespace
