// Test fixture: a temporary asset folder holding a copy of a system DejaVu font under the name
// labels fall back to, plus any files a test writes into it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/files.h"

namespace lv::test {

class AssetFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = files::assetDir();
        dir_ = std::filesystem::temp_directory_path() /
               ("lv_nodes_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-dejavu-core is needed";
        std::filesystem::copy_file(font, dir_ / "DejaVuSans.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        files::setAssetDir(dir_.string());
    }
    void TearDown() override {
        files::setAssetDir(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    void copyIn(const std::filesystem::path& from, const std::string& name) {
        std::filesystem::copy_file(from, dir_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path dir_;
    std::string previous_;
};

}  // namespace lv::test
