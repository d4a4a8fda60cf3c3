// Font lookup through fontconfig and the group that copies the game's fonts into the assets.
// A font is matched by family and style among the installed TrueType files only, and a miss is
// an error rather than a silent fallback to whatever fontconfig likes best.
#include "tools/images/fonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

#include "tools/images/registry.h"

namespace art {

const std::vector<FontFile>& fontTable() {
    // Cartoon headline, rounded bold sans for numbers and hints, a handwriting face for the
    // story panels and the chat (its strokes filled, capitals and punctuation too, so that it
    // still reads at the chat's 14 px), a hand-lettered face for the countdown, and a plain
    // fallback for labels that ask for a system font.
    static const std::vector<FontFile> table = {
        {"BD_Cartoon_Shout_0.ttf", "Leckerli One", "Regular", "fonts-leckerli-one", Font::Cartoon},
        {"ERASBD_0.TTF", "Comfortaa", "Bold", "fonts-comfortaa", Font::Rounded},
        {"segoepr.ttf", "Yusei Magic", "Regular", "fonts-yusei-magic", Font::Hand, true},
        {"debussy.ttf", "Humor Sans", "Regular", "fonts-humor-sans", Font::Hand},
        {"DejaVuSans.ttf", "DejaVu Sans", "Book", "fonts-dejavu-core", Font::Sans},
        {"", "DejaVu Sans", "Bold", "fonts-dejavu-core", Font::SansBold},
    };
    return table;
}

std::string locateFont(const FontFile& f) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.family.c_str()));
    FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(f.style.c_str()));
    FcPatternAddString(pat, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    std::string found;
    // Several files can match (the same face installed twice); the smallest path is stable.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            std::string s(reinterpret_cast<const char*>(file));
            if (found.empty() || s < found) found = s;
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (found.empty()) {
        throw std::runtime_error("font not installed: " + f.family + " " + f.style +
                                 " (Debian package " + f.package + ")");
    }
    return found;
}

const std::string& fontPath(Font role) {
    static std::mutex mutex;
    static std::map<Font, std::string> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(role);
    if (it != cache.end()) return it->second;
    for (const FontFile& f : fontTable()) {
        if (f.role == role) return cache[role] = locateFont(f);
    }
    throw std::runtime_error("no font for a role");
}

namespace {

// Debian keeps a package's licence as share/doc/<package>/copyright under the same prefix as
// its share/fonts folder.
std::string licenseFor(const std::string& fontFile, const std::string& package) {
    const std::string marker = "/share/fonts/";
    auto at = fontFile.find(marker);
    if (at == std::string::npos) return {};
    std::string path = fontFile.substr(0, at) + "/share/doc/" + package + "/copyright";
    return std::filesystem::exists(path) ? path : std::string{};
}

// The font file with the glyphs of Latin text only (ASCII, Latin-1 and Latin Extended-A, and
// the general punctuation: dashes, curly quotes, ellipsis); empty when the subsetter fails.
std::string latinSubset(const std::string& file) {
    std::string bytes;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return bytes;
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input) {
        hb_set_t* keep = hb_subset_input_unicode_set(input);
        hb_set_add_range(keep, 0x20, 0x7E);
        hb_set_add_range(keep, 0xA0, 0x17F);
        hb_set_add_range(keep, 0x2010, 0x203A);
        if (hb_face_t* subset = hb_subset_or_fail(face, input)) {
            hb_blob_t* result = hb_face_reference_blob(subset);
            unsigned length = 0;
            const char* data = hb_blob_get_data(result, &length);
            bytes.assign(data, length);
            hb_blob_destroy(result);
            hb_face_destroy(subset);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return bytes;
}

void copyFonts(Output& out) {
    for (const FontFile& f : fontTable()) {
        if (f.assetName.empty()) continue;
        std::string file = locateFont(f);
        if (f.latinOnly) {
            const std::string subset = latinSubset(file);
            if (subset.empty()) out.fail("cannot subset " + file);
            out.text(f.assetName, subset);
        } else {
            out.copy(f.assetName, file);
        }
        std::string license = licenseFor(file, f.package);
        if (license.empty()) {
            out.fail("no licence file for " + f.package);
            continue;
        }
        out.copy(f.assetName + ".copyright.txt", license);
    }
}

}  // namespace

REGISTER_ART("fonts", copyFonts);

}  // namespace art
