// Finds the asset names a C++ source uses: its string literals (comments, character literals
// and digit separators skipped, raw strings read whole) that end in an asset extension in any
// case, with printf-style patterns such as "Level_Icon_%d.png" expanded over a table of ranges.
// Used by the asset-name test; knows nothing of the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lv::assetscan {

// Every string literal in the source, unescaped, in order.
std::vector<std::string> literals(std::string_view source);

// True when the literal ends in one of the asset extensions (.png .jpg .ttf .plist .json .atlas
// .mp3 .wav .vsh .fsh), whatever the case.
bool isAssetName(std::string_view literal);

struct Range {
    std::string prefix;  // the text before the conversion, e.g. "Level_Icon_"
    int first, last;
};

// The file names a literal stands for: itself, or for a pattern with one integer conversion
// (%d, %i, %u, with flags, width or precision such as %.2d or %02d) one name per value of the
// range whose prefix matches. A pattern with no range, or with another kind of conversion, is
// reported in `error` and yields nothing.
std::vector<std::string> expand(const std::string& literal, const std::vector<Range>& ranges,
                                std::string* error);

struct Use {
    std::string file;     // source file, relative to the root
    std::string literal;  // as written (unescaped)
};

// Reads the C++ sources (.cpp .cc .h .hpp) under root/<folder> for each folder that exists.
std::vector<Use> scanTree(const std::string& root, const std::vector<std::string>& folders);

}  // namespace lv::assetscan
