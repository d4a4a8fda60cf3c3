// Text layout for labels: TrueType faces through FreeType, a glyph atlas per face and size (an
// RGBA image the label uploads as a texture), UTF-8 decoding and line breaking inside a box.
// Relies on engine/core files (fonts are read from the asset folder) and geometry only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"

namespace lv {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Code points of a UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
std::u32string decodeUtf8(std::string_view text);

// A letter is made for every code point except control characters (a line break, a tab, ...).
bool isControlCodePoint(char32_t cp);

// An image of glyph coverage, stored as premultiplied white (r = g = b = a), so that a label's
// colour is a plain multiply. Glyphs are packed on shelves; the image grows in height and counts
// its changes so that whoever uploads it knows when to upload again.
class GlyphAtlas {
  public:
    GlyphAtlas();
    // Places a w x h coverage block (one byte per pixel, rows of `pitch` bytes); returns its box
    // in atlas pixels (origin top-left).
    Rect add(int w, int h, const uint8_t* coverage, int pitch);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return pixels_; }
    // Bumped on every change of the pixels.
    uint64_t generation() const { return generation_; }

  private:
    void grow(int minHeight);
    int width_, height_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t generation_ = 1;
};

// One TrueType face at one pixel size, shared by every label that uses it.
class FontFace {
  public:
    struct Glyph {
        float advance = 0;
        // Bitmap box relative to the pen on the baseline, y up; empty for blanks.
        float left = 0, bottom = 0, width = 0, height = 0;
        Rect atlasRect;  // in atlas pixels, origin top-left
        bool hasPixels = false;
    };

    // The face of that font file (asset name or absolute path) at that size, cached; nullptr when
    // the file is missing or is not a font FreeType can open.
    static std::shared_ptr<FontFace> load(const std::string& file, float size);
    // A face from a font file's bytes (what load reads), not cached; `name` is its file().
    static std::shared_ptr<FontFace> fromBytes(std::string bytes, float size, std::string name);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const Glyph& glyph(char32_t cp);
    float kerning(char32_t left, char32_t right);
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }
    float size() const { return size_; }
    const std::string& file() const { return file_; }
    GlyphAtlas& atlas() { return atlas_; }

  private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    std::string bytes_;  // FreeType reads the face from this buffer for the face's whole life
    float size_ = 0, ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    GlyphAtlas atlas_;
};

// Where one letter of a laid-out text goes, in the label's space (origin bottom-left, y up).
struct LetterPlace {
    char32_t codePoint = 0;
    size_t line = 0;
    // The glyph's bitmap box; for a blank, the pen cell (advance x line height), drawing nothing.
    Rect box;
    Rect atlasRect;
    bool drawn = false;
};

struct TextLayout {
    std::vector<LetterPlace> letters;  // one per non-control code point, in text order
    std::vector<float> lineWidths;
    Size contentSize;
};

struct TextBox {
    float width = 0;   // 0: no wrapping, lines as wide as their text
    float height = 0;  // 0: as tall as the text; otherwise the box the text is aligned in
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
};

// Lays the text out: explicit line breaks, word wrap within box.width (a word longer than the box
// breaks between letters), each line aligned horizontally in the box, the block aligned
// vertically when the box has a height. Text taller than the box runs past it.
TextLayout layoutText(FontFace& face, const std::u32string& text, const TextBox& box);

}  // namespace lv
