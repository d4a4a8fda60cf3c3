// The demo script up to one of its screenshots, with the screenshots left out: how the frame
// allocation test and benchmark reach a screen of the demo (the room of level 1) the way a
// player does. Reads LV_SOURCE_DIR/scenarios/demo.txt.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lv::test {

// Empty when the script or the screenshot line is missing.
inline std::string demoUpTo(std::string_view screenshot) {
    const char* source = std::getenv("LV_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(source ? source : ".") / "scenarios" / "demo.txt");
    const std::string stop = "screenshot " + std::string(screenshot);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind(stop, 0) == 0) return out;
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    }
    return {};
}

}  // namespace lv::test
