// Asset reads: a regular file is read whole up to its limit; anything else in its place (a pipe
// nobody writes to, a device that never ends, a folder) and a file over the limit are refused
// at once, unread, with one log line for that file. A read that waited on a pipe or drained a
// device would show here as a test that never ends.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lv_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        files::setAssetDir(dir.string());
        trace::setCapture(true);
        trace::clear();
    }
    void TearDown() override {
        fs::remove_all(dir);
        trace::clear();
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    fs::path dir;
};

TEST_F(Files, ARegularFileIsReadWholeUpToItsLimit) {
    write("hundred.txt", std::string(100, 'a'));
    write("empty.txt", "");
    fs::create_symlink(dir / "hundred.txt", dir / "link.txt");
    EXPECT_EQ(files::read("hundred.txt", 100), std::string(100, 'a'));
    EXPECT_EQ(files::read("link.txt", 100), std::string(100, 'a')) << "a link to a file is read";
    EXPECT_EQ(files::read("empty.txt"), "");
    EXPECT_EQ(files::read((dir / "hundred.txt").string()), std::string(100, 'a'));
    EXPECT_EQ(files::read("missing.txt"), std::nullopt);
    EXPECT_TRUE(trace::details("log").empty()) << "a missing file is its loader's to report";
}

TEST_F(Files, WhatIsNotARegularFileOrIsTooBigIsRefusedUnreadWithOneLine) {
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.png");
    fs::create_symlink("/dev/zero", dir / "endless.atlas");
    fs::create_symlink("/dev/null", dir / "nothing.plist");
    write("big.vsh", std::string(101, 'a'));
    struct Case {
        const char* name;
        files::ReadError error;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe.json", files::ReadError::NotRegular, "not a regular file"},
        {"folder.png", files::ReadError::NotRegular, "not a regular file"},
        {"endless.atlas", files::ReadError::NotRegular, "not a regular file"},
        {"nothing.plist", files::ReadError::NotRegular, "not a regular file"},
        {"big.vsh", files::ReadError::TooLarge, "larger than 100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace::clear();
        const files::ReadResult result = files::readFile(files::assetPath(c.name), 100);
        EXPECT_EQ(result.bytes, std::nullopt);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(trace::details("log").empty()) << "readFile itself says nothing";
        EXPECT_EQ(files::read(c.name, 100), std::nullopt);
        EXPECT_EQ(files::read(c.name, 100), std::nullopt);
        EXPECT_EQ(trace::details("log"),
                  std::vector<std::string>{trace::quote(
                      "files: cannot read \"" + std::string(c.name) + "\" (" + c.reason + ")")});
        EXPECT_FALSE(files::firstFailure(c.name)) << "the loader that asked stays quiet";
    }
}

}  // namespace
}  // namespace lv
