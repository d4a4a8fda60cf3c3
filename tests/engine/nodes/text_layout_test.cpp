// Label layout without a scene: letters per code point, wrapping, alignment and the box height.
#include "engine/nodes/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/nodes/font_fixture.h"

namespace lv {
namespace {

// Each test lays out a short string in one shared face and reads back the result: letters in text
// order, each with its line, box, drawn flag and code point, plus the width of each line and the
// size of the content. Boxes are in pixels with y pointing up, so later lines have smaller y.
class TextLayoutTest : public test::AssetFolder {
  protected:
    void SetUp() override {
        AssetFolder::SetUp();
        face_ = FontFace::load("DejaVuSans.ttf", 20);
        // A fatal failure in SetUp keeps googletest from running the test body, so lay() and the
        // tests can dereference face_ without a check.
        ASSERT_NE(face_, nullptr);
    }
    TextLayout lay(const char* utf8, TextBox box = {}) {
        return layoutText(*face_, decodeUtf8(utf8), box);
    }
    std::shared_ptr<FontFace> face_;
};

TEST_F(TextLayoutTest, OneLetterPerCodePointBlanksIncludedControlsExcluded) {
    struct Case {
        const char* text;
        size_t letters;
        size_t drawn;
    } cases[] = {
        {"", 0, 0},
        {"x", 1, 1},
        {"  Hi", 4, 2},              // leading blanks are letters that draw nothing
        {"a   b", 5, 2},             // so is every blank of a run
        {"it\xE2\x80\x99s", 4, 4},   // ’ is one letter, not three bytes
        {"a \xE2\x80\x94 b", 5, 3},  // — likewise
        {"a\nb", 2, 2},              // a line break is no letter
        {"a\tb\r", 2, 2},            // nor any other control character
        {"\xC3(", 2, 2},             // a broken sequence still gives a letter per byte
    };
    for (const Case& c : cases) {
        const TextLayout l = lay(c.text);
        size_t drawn = 0;
        // Letters and glyphs are counted separately: "  Hi" has four entries, of which only H and
        // i are flagged as drawn.
        for (const LetterPlace& p : l.letters) drawn += p.drawn ? 1 : 0;
        EXPECT_EQ(l.letters.size(), c.letters) << '"' << c.text << '"';
        EXPECT_EQ(drawn, c.drawn) << '"' << c.text << '"';
    }
}

TEST_F(TextLayoutTest, LettersRunLeftToRightAndLineBreaksStartNewLines) {
    const TextLayout l = lay("ab\ncd");
    ASSERT_EQ(l.letters.size(), 4u);
    EXPECT_LT(l.letters[0].box.minX(), l.letters[1].box.minX());
    // The line break has no entry of its own, so index 2 is already the c.
    EXPECT_EQ(l.letters[2].line, 1u);
    EXPECT_LT(l.letters[2].box.minX(), l.letters[1].box.minX());
    // The top of c must lie below the bottom of a, with one pixel of slack for glyph edges.
    EXPECT_LT(l.letters[2].box.maxY(), l.letters[0].box.minY() + 1);
    EXPECT_FLOAT_EQ(l.contentSize.height, 2 * face_->lineHeight());
}

TEST_F(TextLayoutTest, WrapsAtBlanksWithinTheBoxWidthAndBreaksOverlongWords) {
    const float width = 120;
    const TextLayout l = lay("one two three four five six seven", {width, 0});
    EXPECT_GT(l.lineWidths.size(), 2u);
    // With a box width given, the content is as wide as the box, not as its longest line.
    EXPECT_FLOAT_EQ(l.contentSize.width, width);
    for (size_t i = 0; i < l.letters.size(); ++i) {
        const LetterPlace& p = l.letters[i];
        // Blanks are left out of the edge check; they draw nothing.
        if (p.drawn) {
            EXPECT_LE(p.box.maxX(), width + 1) << i;
        }
        // A word stays together: a letter follows its neighbour on the same line.
        if (i > 0 && p.codePoint != U' ' && l.letters[i - 1].codePoint != U' ') {
            // This holds only because each of these words fits into 120 pixels; a wider one would
            // be split, as the alphabet below is.
            EXPECT_EQ(p.line, l.letters[i - 1].line) << i;
        }
    }
    for (float w : l.lineWidths) EXPECT_LE(w, width);

    // Without a blank to wrap at, the 26 letters have to break inside the word to stay within 60
    // pixels.
    const TextLayout longWord = lay("abcdefghijklmnopqrstuvwxyz", {60, 0});
    EXPECT_GT(longWord.lineWidths.size(), 2u);
    for (const LetterPlace& p : longWord.letters) EXPECT_LE(p.box.maxX(), 61);
}

TEST_F(TextLayoutTest, HorizontalAlignmentPlacesEachLineInTheBox) {
    const float width = 300;
    const TextLayout left = lay("Hi", {width, 0, TextHAlignment::Left});
    const TextLayout centre = lay("Hi", {width, 0, TextHAlignment::Center});
    const TextLayout right = lay("Hi", {width, 0, TextHAlignment::Right});
    const float lineWidth = left.lineWidths[0];
    EXPECT_LT(left.letters[0].box.minX(), 3);
    EXPECT_NEAR(centre.letters[0].box.minX() - left.letters[0].box.minX(), (width - lineWidth) / 2,
                1);
    // Index 1 is the last letter; the tolerance of 3 allows for the space a glyph keeps beside its
    // ink.
    EXPECT_NEAR(right.letters[1].box.maxX(), width, 3);
}

TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheBlockAndTallTextRunsPastTheBox) {
    const float h = 200;
    const TextLayout top = lay("Hi", {300, h, TextHAlignment::Left, TextVAlignment::Top});
    const TextLayout mid = lay("Hi", {300, h, TextHAlignment::Left, TextVAlignment::Center});
    const TextLayout bottom = lay("Hi", {300, h, TextHAlignment::Left, TextVAlignment::Bottom});
    EXPECT_FLOAT_EQ(top.contentSize.height, h);
    // The box's top edge is at y = 200, so top-aligned ink ends within one line height of it.
    EXPECT_GT(top.letters[0].box.maxY(), h - face_->lineHeight());
    EXPECT_LT(bottom.letters[0].box.minY(), face_->lineHeight());
    EXPECT_NEAR(mid.letters[0].box.midY(), h / 2, face_->lineHeight() / 2);

    // Five lines in a box one line high: nothing is dropped, the lower lines go below it.
    const TextLayout tall = lay("a\nb\nc\nd\ne", {300, face_->lineHeight()});
    ASSERT_EQ(tall.letters.size(), 5u);
    EXPECT_FLOAT_EQ(tall.contentSize.height, face_->lineHeight());
    // The box's lower edge is y = 0, so a negative top edge puts the whole e below the box.
    EXPECT_LT(tall.letters[4].box.maxY(), 0);
}

TEST_F(TextLayoutTest, MissingOrBrokenFontFilesGiveNoFace) {
    write("broken.ttf", "this is not a font");
    EXPECT_EQ(FontFace::load("nothing_here.ttf", 20), nullptr);
    EXPECT_EQ(FontFace::load("broken.ttf", 20), nullptr);
    // SetUp loads this same file at size 20, so here it is the size of 0 that is refused.
    EXPECT_EQ(FontFace::load("DejaVuSans.ttf", 0), nullptr);
}

// A font's bytes with its line metrics (ascender, descender, line gap, in font units) replaced in
// the horizontal header and in the OS/2 table, which FreeType falls back to.
std::string withLineMetrics(std::string font, int ascender, int descender, int gap) {
    // Font files are big-endian. The cast to uint8_t keeps bytes from 0x80 up from being
    // sign-extended where char is signed.
    auto u16 = [&](size_t at) { return size_t(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    // Going through uint16_t stores negative values as two's complement: -1 becomes FF FF, and
    // 3686 becomes 0E 66.
    auto put = [&](size_t at, int v) {
        font[at] = char(uint16_t(v) >> 8);
        font[at + 1] = char(uint16_t(v) & 0xFF);
    };
    // The table count is at byte 4, and 16-byte records follow from byte 12, each with its tag
    // first and the table's offset 8 bytes in. Offsets are used as read, so the input must be a
    // complete single-font file.
    for (size_t i = 0, tables = u16(4); i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        const std::string tag = font.substr(record, 4);
        const size_t at = u32(record + 8);
        if (tag == "hhea") {
            put(at + 4, ascender);
            put(at + 6, descender);
            put(at + 8, gap);
        } else if (tag == "OS/2") {
            put(at + 68, ascender);  // the typographic metrics
            put(at + 70, descender);
            put(at + 72, gap);
            put(at + 74, std::max(ascender, 0));  // the Windows ones, both counted up
            // The Windows descent is an unsigned distance downwards, hence the changed sign; a
            // descender of 3686, above the baseline, is stored as 0.
            put(at + 76, std::max(-descender, 0));
        }
    }
    return font;
}

// In the second case the metrics cancel out: ascender - descender + gap = 68 - 3686 + 3618 = 0.
// Both cases thus give a line height of zero, and the face must use its pixel size of 30 instead.
TEST_F(TextLayoutTest, AFaceWhoseLinesHaveNoHeightHasLinesThePixelSizeApart) {
    std::ifstream in(files::assetPath("DejaVuSans.ttf"), std::ios::binary);
    const std::string font{std::istreambuf_iterator<char>(in), {}};
    struct Case {
        const char* what;
        int ascender, descender, gap;
    };
    const Case cases[] = {
        {"no metrics", 0, 0, 0},
        {"the descender above the ascender", 68, 3686, 3618},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto face = FontFace::fromBytes(withLineMetrics(font, c.ascender, c.descender, c.gap), 30,
                                        "damaged.ttf");
        ASSERT_NE(face, nullptr);
        EXPECT_FLOAT_EQ(face->lineHeight(), 30);
        const TextLayout l = layoutText(*face, decodeUtf8("a b\nc"), {});
        ASSERT_EQ(l.letters.size(), 4u);
        for (const LetterPlace& p : l.letters) {
            // Ascender minus descender is -3618 font units in the second case, so a box height
            // taken from it would be negative.
            EXPECT_GE(p.box.size.height, 0) << char(p.codePoint);
        }
        // The blank counts as a letter, so index 3 is the c after the line break.
        EXPECT_LT(l.letters[3].box.minY(), l.letters[0].box.minY()) << "the second line is below";
    }
    // The font as it is keeps its own line height.
    EXPECT_NE(FontFace::fromBytes(font, 30, "DejaVuSans.ttf")->lineHeight(), 30);
}

TEST_F(TextLayoutTest, GlyphsLandInTheAtlasAsPremultipliedWhite) {
    const TextLayout l = lay("W");
    // Stops here if W has no glyph, since the loops below need a real atlas rectangle.
    ASSERT_TRUE(l.letters[0].drawn);
    const Rect r = l.letters[0].atlasRect;
    const GlyphAtlas& atlas = face_->atlas();
    int covered = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            // Pixels are stored row by row, four bytes each, with alpha last.
            const uint8_t* px = &atlas.rgba()[(static_cast<size_t>(y) * atlas.width() + x) * 4];
            // White multiplied by its coverage has equal channels: a half-covered pixel is 128 in
            // all four. Red stands for the colour channels here.
            EXPECT_EQ(px[0], px[3]);
            covered += px[3] > 128;
        }
    }
    // The equality check alone would also pass on a blank or empty rectangle, so some pixels must
    // be more than half covered.
    EXPECT_GT(covered, 20);
}

}  // namespace
}  // namespace lv
