// Fuzz target: a font file's bytes opened as a label opens its font, then a text laid out with
// it in a box and without one. A face either fails to open or lays out every letter of the text
// (one place a code point that is not a control character) in finite boxes, with finite line
// widths and size, every drawn letter's picture within the glyph atlas.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/nodes/text_layout.h"

namespace {

bool finite(const lv::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width >= 0 && r.size.height >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    auto face = lv::FontFace::fromBytes(std::string(reinterpret_cast<const char*>(bytes), size), 30,
                                        "fuzz.ttf");
    if (!face) return 0;
    if (!std::isfinite(face->ascender()) || !std::isfinite(face->descender()) ||
        !std::isfinite(face->lineHeight()) || !(face->lineHeight() > 0))
        std::abort();
    // Letters, blanks, a line break, a long word, accents, a symbol and letters few fonts have.
    const std::u32string text = lv::decodeUtf8(
        "Tap the phone!\nNo-one-can-break-this-word  A\xC3\xA9\xC3\xB1 \xE2\x98\xBA "
        "\xE6\x97\xA5\xE6\x9C\xAC\t.");
    size_t letters = 0;
    for (char32_t cp : text) letters += lv::isControlCodePoint(cp) ? 0 : 1;
    for (const lv::TextBox& box : {lv::TextBox{}, lv::TextBox{120, 200, lv::TextHAlignment::Center,
                                                              lv::TextVAlignment::Bottom}}) {
        const lv::TextLayout layout = lv::layoutText(*face, text, box);
        if (layout.letters.size() != letters) std::abort();
        if (!std::isfinite(layout.contentSize.width) || !std::isfinite(layout.contentSize.height))
            std::abort();
        for (float width : layout.lineWidths) {
            if (!std::isfinite(width) || width < 0) std::abort();
        }
        const lv::GlyphAtlas& atlas = face->atlas();
        for (const lv::LetterPlace& place : layout.letters) {
            if (!finite(place.box)) std::abort();
            if (place.line >= layout.lineWidths.size()) std::abort();
            if (!place.drawn) continue;
            const lv::Rect& a = place.atlasRect;
            if (!finite(a) || a.minX() < 0 || a.minY() < 0 || a.maxX() > float(atlas.width()) ||
                a.maxY() > float(atlas.height()))
                std::abort();
        }
        if (atlas.rgba().size() != size_t(atlas.width()) * atlas.height() * 4) std::abort();
    }
    return 0;
}
