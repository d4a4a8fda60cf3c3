// Skeleton asset generator: writes NAME.json, NAME.atlas and NAME.png for every skeleton in the
// catalogue into the folder given on the command line. "--list" prints the file names instead.
#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_DIR | --list\n", argv[0]);
        return 2;
    }
    const std::string arg = argv[1];
    const auto all = lvgen::catalogue();
    if (arg == "--list") {
        for (const auto& b : all) {
            std::printf("%s.json\n%s.atlas\n%s.png\n", b.name().c_str(), b.name().c_str(),
                        b.name().c_str());
        }
        return 0;
    }
    std::filesystem::create_directories(arg);
    for (const auto& b : all) {
        if (!b.write(arg)) {
            std::fprintf(stderr, "cannot write skeleton %s into %s\n", b.name().c_str(),
                         arg.c_str());
            return 1;
        }
    }
    return 0;
}
