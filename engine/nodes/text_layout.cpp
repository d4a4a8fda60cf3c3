// Text layout for labels: FreeType glyph loading, the shelf-packed glyph atlas and line breaking.
// FreeType is used directly (not through SDL_ttf) because labels need per-glyph boxes.
#include "engine/nodes/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/files.h"

namespace lv {

// Turns a string into placed letters. decodeUtf8 gives code points, layoutText walks them with a
// pen and asks the FontFace for each glyph, and the face renders a glyph on first use and packs
// its pixels into its own atlas. FontFace::load shares one live face per resolved path and size
// through a cache of weak pointers, and fromBytes does the opening. Laying out new characters can
// therefore change the atlas, so an uploaded copy has to be checked against its generation after
// layout.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        // A stray continuation byte matches no lead pattern and keeps len at 0, and a sequence cut
        // off by the end of the text fails here before any byte past the end is read.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            ok = false;
        }
        // Only one byte is skipped, so a valid character after a broken sequence survives: E2 82
        // 41 gives two U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// layoutText handles line breaks and tabs before it asks this, so the rest are dropped there
// without a trace; "\r\n" thus breaks a line once.
bool isControlCodePoint(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

// ---------------------------------------------------------------------------------------------
// Glyph atlas

namespace {
// The width stays fixed for an atlas's life, because each row's offset in the pixel buffer depends
// on it; only the height grows.
constexpr int kAtlasWidth = 512;
constexpr int kAtlasStartHeight = 128;
}  // namespace

GlyphAtlas::GlyphAtlas()
    : width_(kAtlasWidth),
      height_(kAtlasStartHeight),
      pixels_(static_cast<size_t>(kAtlasWidth) * kAtlasStartHeight * 4, 0) {}

// Doubles the height until it fits: from 128, a need of 300 gives 512. New rows are appended as
// transparent pixels, so glyphs already placed keep their pixel rectangles, but texture
// coordinates divided by the old height no longer hold.
void GlyphAtlas::grow(int minHeight) {
    int h = height_;
    while (h < minHeight) {
        h *= 2;
    }
    pixels_.resize(static_cast<size_t>(width_) * h * 4, 0);
    height_ = h;
}

// Fills the current shelf from left to right and opens a new one below when the block does not
// fit. One empty pixel stays around each block, so that filtering does not pick up a neighbour. A
// block wider than the atlas allows is cut on the right, so callers must take the width from the
// returned box.
Rect GlyphAtlas::add(int w, int h, const uint8_t* coverage, int pitch) {
    w = std::min(w, width_ - 2);
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    // This must come before the destination pointer is taken, since growing can move the pixel
    // buffer.
    if (shelfY_ + h + 1 > height_) {
        grow(shelfY_ + h + 1);
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = coverage + static_cast<ptrdiff_t>(y) * pitch;
        uint8_t* dst = &pixels_[(static_cast<size_t>(shelfY_ + y) * width_ + shelfX_) * 4];
        for (int x = 0; x < w; ++x) {
            std::memset(dst + x * 4, src[x], 4);
        }
    }
    const Rect placed(static_cast<float>(shelfX_), static_cast<float>(shelfY_),
                      static_cast<float>(w), static_cast<float>(h));
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    ++generation_;
    return placed;
}

// ---------------------------------------------------------------------------------------------
// Font faces

namespace {

// Initialised once, on first use. A failure leaves null for the rest of the run, which load and
// fromBytes turn into a null face. The library is never shut down here, so faces released late can
// still be closed.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            l = nullptr;
        }
        return l;
    }();
    return lib;
}

// Faces stay loaded while some label uses them; the cache only remembers them.
std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>>& faceCache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>> cache;
    return cache;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
};

// The face is closed in the body, before the members go, because FreeType may still use bytes_
// until then.
FontFace::~FontFace() {
    if (impl_ && impl_->face) {
        FT_Done_Face(impl_->face);
    }
}

std::shared_ptr<FontFace> FontFace::load(const std::string& file, float size) {
    if (file.empty() || !(size > 0) || !library()) {
        return nullptr;
    }
    // Sizes are kept in 1/64 px, FreeType's own unit, so 25 and 25.0001 share a face.
    const int size64 = static_cast<int>(std::lround(size * 64));
    const auto key = std::make_pair(files::assetPath(file), size64);
    // The lookup adds an empty entry for a new key, which locks to null just as an expired one
    // does. A font that fails to load leaves such an entry, so the next call tries the file again.
    if (auto cached = faceCache()[key].lock()) {
        return cached;
    }
    auto bytes = files::read(file);
    if (!bytes) {
        return nullptr;
    }
    std::shared_ptr<FontFace> f = fromBytes(std::move(*bytes), size, file);
    if (f) faceCache()[key] = f;
    return f;
}

std::shared_ptr<FontFace> FontFace::fromBytes(std::string bytes, float size, std::string name) {
    if (bytes.empty() || !(size > 0) || !library()) {
        return nullptr;
    }
    const int size64 = static_cast<int>(std::lround(size * 64));
    std::shared_ptr<FontFace> f(new FontFace());
    f->impl_ = std::make_unique<Impl>();
    // The bytes move into the face before it is opened: FreeType keeps a pointer to them, and the
    // parameter ends with this call.
    f->bytes_ = std::move(bytes);
    f->file_ = std::move(name);
    if (FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(f->bytes_.data()),
                           static_cast<FT_Long>(f->bytes_.size()), 0, &f->impl_->face) != 0) {
        f->impl_->face = nullptr;
        return nullptr;
    }
    FT_Face face = f->impl_->face;
    // At 72 dpi a point is a pixel, so size 24 is passed as 1536 and gives 24 px. Returning here
    // drops the only reference, and the destructor closes the opened face.
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) {
        return nullptr;
    }
    f->size_ = size;
    f->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    f->descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f;
    f->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    if (f->lineHeight_ <= 0) {
        f->lineHeight_ = f->ascender_ - f->descender_;
    }
    // A damaged face may give no height at all, or one below its baseline (its descender
    // above): lines would stack on one another or climb, and blanks get boxes of negative
    // height. Such a face's lines are the pixel size apart.
    if (!(f->lineHeight_ > 0)) {
        f->lineHeight_ = size;
    }
    return f;
}

// Failures are remembered too, as a glyph with no advance and no pixels, and are not tried again.
// The returned reference stays valid while more glyphs are added, since an unordered_map does not
// move its elements.
const FontFace::Glyph& FontFace::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) {
        return it->second;
    }
    Glyph g;
    FT_Face face = impl_->face;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        const FT_Bitmap& bm = slot->bitmap;
        // The atlas takes one byte per pixel, so a bitmap in another format is left out and the
        // glyph keeps only its advance. The pixels are copied at once because the next load reuses
        // the slot.
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            g.atlasRect = atlas_.add(static_cast<int>(bm.width), static_cast<int>(bm.rows),
                                     bm.buffer, bm.pitch);
            g.left = static_cast<float>(slot->bitmap_left);
            g.width = g.atlasRect.size.width;
            g.height = g.atlasRect.size.height;
            // bitmap_top is the height of the top row above the baseline: a top of 18 with 22 rows
            // gives -4, a glyph that reaches below the line.
            g.bottom = static_cast<float>(slot->bitmap_top) - g.height;
            g.hasPixels = true;
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

float FontFace::kerning(char32_t left, char32_t right) {
    FT_Face face = impl_->face;
    if (!FT_HAS_KERNING(face)) {
        return 0;
    }
    FT_Vector k{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &k) != 0) {
        return 0;
    }
    return static_cast<float>(k.x) / 64.0f;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

// A no-break space (U+00A0) is not listed, so it is laid out as part of the word around it.
bool isBreakingBlank(char32_t cp) {
    return cp == U' ' || cp == U'\u3000';
}

struct Pen {
    size_t letter;  // index into the letters
    float x;
};

}  // namespace

// Works in two passes, because alignment needs the finished line widths and the top edge needs the
// number of lines. letters, xs and advances grow together and share an index. An empty text still
// has one line, of width 0.
TextLayout layoutText(FontFace& face, const std::u32string& text, const TextBox& box) {
    TextLayout out;
    // First pass: every letter gets its x on its line; lines break at '\n' and when a word would
    // pass the box width.
    std::vector<float> xs;
    std::vector<float> advances;
    const float tabAdvance = face.glyph(U' ').advance * 4;
    size_t line = 0;
    float penX = 0;
    size_t lineStart = 0;  // first letter of the current line
    size_t wordStart = 0;  // first letter of the word being placed
    bool inWord = false;
    char32_t previous = 0;
    std::vector<float> lineWidths(1, 0.0f);

    auto lineWidthUpTo = [&](size_t endLetter) {
        // Trailing blanks draw nothing and do not count toward the line's width.
        float w = 0;
        for (size_t i = lineStart; i < endLetter; ++i) {
            const LetterPlace& l = out.letters[i];
            if (out.letters[i].line != line || isBreakingBlank(l.codePoint)) {
                continue;
            }
            w = std::max(w, xs[i] + advances[i]);
        }
        return w;
    };

    // Closes the current line before moving on, since lineWidthUpTo reads line and lineStart. The
    // pen is left to the caller, which may be carrying part of a word down.
    auto newLine = [&](size_t firstLetterOfNewLine) {
        lineWidths[line] = lineWidthUpTo(firstLetterOfNewLine);
        ++line;
        lineWidths.push_back(0);
        lineStart = firstLetterOfNewLine;
        previous = 0;
    };

    for (char32_t cp : text) {
        if (cp == U'\n' || cp == 0x2028 || cp == 0x2029) {
            newLine(out.letters.size());
            penX = 0;
            inWord = false;
            continue;
        }
        if (cp == U'\t') {
            penX += tabAdvance;
            inWord = false;
            previous = 0;
            continue;
        }
        if (isControlCodePoint(cp)) {
            continue;
        }
        const FontFace::Glyph& g = face.glyph(cp);
        const bool blank = isBreakingBlank(cp);
        if (previous) {
            penX += face.kerning(previous, cp);
        }
        if (!blank && !inWord) {
            wordStart = out.letters.size();
            inWord = true;
        } else if (blank) {
            inWord = false;
        }
        // Blanks never wrap and may hang past the edge. A line must hold a letter before it can
        // break, so a box narrower than one letter still gets a letter on each line.
        if (box.width > 0 && !blank && penX + g.advance > box.width &&
            out.letters.size() > lineStart) {
            // Move the whole word down when it started after the line's first letter; a word
            // alone on its line breaks between letters instead.
            const bool wordFitsAlone = wordStart > lineStart;
            const size_t moveFrom = wordFitsAlone ? wordStart : out.letters.size();
            // With a box of 100 and advances of 15, a word starting at 60 overflows at its third
            // letter (90 + 15). Its first two letters move from 60 and 75 to 0 and 15, and the pen
            // goes to 30. When no placed letter moves, the shift is the pen itself and the new
            // letter starts at 0.
            const float shift = moveFrom < out.letters.size() ? xs[moveFrom] : penX;
            newLine(moveFrom);
            for (size_t i = moveFrom; i < out.letters.size(); ++i) {
                xs[i] -= shift;
                out.letters[i].line = line;
            }
            penX -= shift;
            if (!wordFitsAlone) {
                wordStart = out.letters.size();
            }
        }
        LetterPlace l;
        l.codePoint = cp;
        l.line = line;
        out.letters.push_back(l);
        xs.push_back(penX);
        advances.push_back(g.advance);
        penX += g.advance;
        previous = cp;
    }
    // The last line has no break after it, so its width is taken here.
    lineWidths[line] = lineWidthUpTo(out.letters.size());

    const size_t lineCount = lineWidths.size();
    const float textWidth = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float textHeight = face.lineHeight() * static_cast<float>(lineCount);
    out.contentSize = {box.width > 0 ? box.width : textWidth,
                       box.height > 0 ? box.height : textHeight};

    // The block's top edge: with a box height the vertical alignment places it, else it fills.
    float top = out.contentSize.height;
    if (box.height > 0) {
        switch (box.vAlign) {
            case TextVAlignment::Top:
                top = box.height;
                break;
            case TextVAlignment::Center:
                // A box of 100 with 40 of text puts the top at 70 and leaves 30 below; text taller
                // than the box spills equally at both ends.
                top = (box.height + textHeight) / 2;
                break;
            case TextVAlignment::Bottom:
                top = textHeight;
                break;
        }
    }
    for (size_t i = 0; i < out.letters.size(); ++i) {
        LetterPlace& l = out.letters[i];
        float offset = 0;
        // Negative when a single letter is wider than the box. Centring rounds down to a whole
        // pixel, so a slack of 15 shifts by 7.
        const float slack = out.contentSize.width - lineWidths[l.line];
        if (box.hAlign == TextHAlignment::Center) {
            offset = std::floor(slack / 2);
        } else if (box.hAlign == TextHAlignment::Right) {
            offset = slack;
        }
        // With top 60, ascender 19 and line height 24, the second line's baseline is at 60 - 19 -
        // 24 = 17.
        const float baseline =
            top - face.ascender() - face.lineHeight() * static_cast<float>(l.line);
        const FontFace::Glyph& g = face.glyph(l.codePoint);
        const float x = xs[i] + offset;
        if (g.hasPixels) {
            l.box = Rect(x + g.left, baseline + g.bottom, g.width, g.height);
            l.atlasRect = g.atlasRect;
            l.drawn = true;
        } else {
            l.box = Rect(x, baseline + face.descender(), g.advance, face.lineHeight());
        }
    }
    out.lineWidths = std::move(lineWidths);
    return out;
}

}  // namespace lv
