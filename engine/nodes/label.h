// Label: text laid out with a TrueType font (a file of the asset folder, or a "system font" by
// name with a default font to fall back on), in an optional box with word wrap and alignment.
// Every letter of the text is a child node of its own, reachable by index, so letters can be
// scaled, faded and animated one by one; blanks are letters that draw nothing, control
// characters (a line break) have none. Relies on text_layout (FreeType) and engine/render.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/nodes/text_layout.h"
#include "engine/render/texture.h"

namespace lv {

class Label;

// The font a label uses: a TrueType file and a size in points (pixels at design scale).
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    TTFConfig() = default;
    TTFConfig(std::string file, float size) : fontFilePath(std::move(file)), fontSize(size) {}
};

// One letter of a label: a quad of the label's glyph atlas. Anchored at its centre, so a scale
// pops it in place.
class LabelLetter : public Node {
  public:
    const char* typeName() const override { return "Letter"; }
    void draw(Renderer& renderer, const Affine& world) override;
    char32_t codePoint() const { return codePoint_; }
    // False for blanks: they hold a place but draw nothing.
    bool drawsPixels() const { return drawn_; }

  private:
    friend class Label;
    static LabelLetter* make(Label* owner, const LetterPlace& place);
    Label* owner_ = nullptr;
    char32_t codePoint_ = 0;
    Rect atlasRect_;
    bool drawn_ = false;
};

class Label : public Node {
  public:
    // The font file as given; a missing or unusable file logs one line and the label falls back
    // to the default font. Null only when no font at all can be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::Left, float maxWidth = 0);
    // A font by name: the asset file of that name (or that name plus ".ttf"), else the default
    // font, without a log line (a system font that is not there is an ordinary case).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    // An empty label without a font yet (setTTFConfig gives it one).
    static Label* create();

    // The asset file every label falls back to.
    static constexpr const char* kDefaultFontFile = "DejaVuSans.ttf";

    const char* typeName() const override { return "Label"; }
    void appendDumpFields(std::string& out) const override;
    // Walks the letters as any node walks its children, except under a transform that squeezes
    // the label to a point (scale 0 here or above it: a panel closed to nothing), where every
    // letter's quad would have no area and be dropped by the renderer: then they are not walked.
    void visit(Renderer& renderer, const Affine& parentWorld) override;

    // Uses that font; false (the label unchanged) when the file is missing or not a font.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    // A new size for the current font; lays the label out again.
    void setSystemFontSize(float size);
    void setFontSize(float size) { setSystemFontSize(size); }
    float getSystemFontSize() const { return config_.fontSize; }
    const std::string& getSystemFontName() const { return config_.fontFilePath; }

    // Rebuilds the letters at once: the old letters (and their actions) go, new ones are there
    // before this returns.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Letters in the text (code points other than control characters).
    int getStringLength() const { return static_cast<int>(letters_.size()); }
    // The letter at that index, or null past the end.
    LabelLetter* getLetter(int index) const;

    // The text colour (alpha included); letters and their running actions stay.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // The box: width 0 means no wrapping, height 0 means as tall as the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return {box_.width, box_.height}; }
    void setWidth(float width) { setDimensions(width, box_.height); }
    void setHeight(float height) { setDimensions(box_.width, height); }
    void setMaxLineWidth(float width) { setWidth(width); }
    void setAlignment(TextHAlignment h) { setAlignment(h, box_.vAlign); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, box_.vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(box_.hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return box_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return box_.vAlign; }

    // Lines of the current layout.
    int getStringNumLines() const { return static_cast<int>(layout_.lineWidths.size()); }

    // The glyph atlas texture of the current font, refreshed when glyphs were added. Every
    // letter asks for it every frame, so the label keeps it and the atlas generation it saw.
    Texture* atlasTexture();

    bool init() override;
    Label() = default;
    ~Label() override;

  private:
    bool useFont(const std::string& file, float size);
    void relayout();

    TTFConfig config_;
    std::shared_ptr<FontFace> face_;
    RefPtr<Texture> atlas_;  // face_'s, from the shared table of atlas textures
    uint64_t atlasGeneration_ = 0;
    std::string text_;
    TextBox box_;
    TextLayout layout_;
    Color4B textColor_{255, 255, 255, 255};
    std::vector<LabelLetter*> letters_;  // children, in text order
};

}  // namespace lv
