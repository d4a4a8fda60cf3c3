// Writes the decode index of an asset folder (engine/render/decode_index.h) into that folder.
//   lv_decode_index DIR     indexes every picture directly in DIR
//   lv_decode_index --list  prints the name of the file it makes
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/decode_index.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        std::printf("%s\n", lv::DecodeIndex::kFileName);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR | --list\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const lv::DecodeIndex index = lv::DecodeIndex::build(dir);
    if (!index.save(dir + "/" + lv::DecodeIndex::kFileName)) {
        std::fprintf(stderr, "%s: cannot write the decode index in %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}
