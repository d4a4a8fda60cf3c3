// A small skeleton for the tests: a 64 x 32 page, a box region, a rotated one and a trimmed one;
// a root with an arm turned 90 degrees and a hand on it; animations that move, turn, fade, step
// and swap attachments. Written as files into a fresh asset folder for the node tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files.h"

namespace lv::test {

inline const char* kFixtureAtlas = R"(
fix.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
rot
  rotate: true
  xy: 20, 0
  size: 10, 4
  orig: 10, 4
  offset: 0, 0
  index: -1
trim
  rotate: false
  xy: 32, 0
  size: 8, 8
  orig: 16, 16
  offset: 4, 2
  index: -1
)";

inline const char* kFixtureJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box"},
    {"name": "tip", "bone": "hand", "attachment": "box", "color": "ff000080"},
    {"name": "extra", "bone": "root"}
  ],
  "skins": {"default": {
    "body": {"box": {"width": 16, "height": 8}},
    "tip": {"box": {"width": 2, "height": 2}, "other": {"name": "trim", "width": 16, "height": 16}},
    "extra": {"rot": {"width": 10, "height": 4}}
  }},
  "animations": {
    "move": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 0}]}}},
    "spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}}},
    "grow": {"bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}}},
    "step": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 10}]}}},
    "fade": {"slots": {"tip": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}]}}},
    "swap": {"slots": {"tip": {"attachment": [{"time": 0.5, "name": "other"}, {"time": 1, "name": null}]}}}
  }
})";

// Writes the fixture (and anything else given) into a new asset folder and points files there.
inline std::string writeFixtureAssets(const char* tag) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("lv_skeleton_") + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "fix.atlas") << kFixtureAtlas;
    std::ofstream(dir / "fix.json") << kFixtureJson;
    files::setAssetDir(dir.string());
    files::setWritableDir(dir.string());
    return dir.string();
}

inline void writeAsset(const std::string& name, const std::string& text) {
    std::ofstream(files::assetPath(name), std::ios::binary) << text;
}

}  // namespace lv::test
