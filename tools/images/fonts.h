// The TrueType files the game asks for by name, which free Debian font each one is, and where
// that font is installed (found through fontconfig by family and style, so no folder is
// hard-wired). The generator copies them into the assets with their licences beside them.
#pragma once

#include <string>
#include <vector>

#include "tools/images/art.h"

namespace art {

struct FontFile {
    std::string assetName;  // the name the game uses ("" for fonts only the pictures use)
    std::string family, style;
    std::string package;  // the Debian package that ships it, for its licence file
    Font role;
    // Copied with only the Latin letters and punctuation kept: a face that also covers a
    // large script would otherwise bring megabytes the game's texts never use.
    bool latinOnly = false;
};

const std::vector<FontFile>& fontTable();
// The installed file for a font role; throws when fontconfig does not know the family.
const std::string& fontPath(Font role);
// Where fontconfig found the font of an entry; throws when it is not installed.
std::string locateFont(const FontFile& f);

}  // namespace art
