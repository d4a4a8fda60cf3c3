// Drawing helpers for the placeholder art: a Cairo canvas with the shapes the pictures are made
// of (rounded boxes, gradients, outlines, buttons, text in a chosen font, stars, hearts, people),
// and the registry through which each source file adds its pictures. Relies on Cairo (with its
// FreeType backend for our own font files); saving goes through the Output in registry.h.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace art {

// A colour with components 0..1. `hex(0xRRGGBB)` is the usual way to write one.
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb alpha(double na) const { return {r, g, b, na}; }
    Rgb mix(const Rgb& o, double t) const;  // t = 0 gives this, 1 gives o
    Rgb darker(double t = 0.25) const;
    Rgb lighter(double t = 0.25) const;
};
Rgb hex(uint32_t rrggbb, double a = 1);

// The house palette: warm, soft and bright, with a dark brown in place of black for outlines.
namespace pal {
inline const Rgb cream = hex(0xFFF4DC), peach = hex(0xFFC49B), coral = hex(0xFF7F6A),
                 rose = hex(0xF26D8F), pink = hex(0xFFB3C7), berry = hex(0xB8336A),
                 gold = hex(0xFFC93C), sun = hex(0xFFE066), orange = hex(0xFF9F1C),
                 mint = hex(0x7ED9A8), leaf = hex(0x4CAF50), sky = hex(0x7CC6FE),
                 teal = hex(0x2EC4B6), lilac = hex(0xB39DDB), plum = hex(0x6A3D7A),
                 wood = hex(0xA8693A), woodDark = hex(0x6E3B1E), skin = hex(0xF5C49C),
                 skinDark = hex(0xC98B5E), hair = hex(0x3B2416), ink = hex(0x4A2511),
                 white = hex(0xFFFFFF), gray = hex(0xB8B2AA), steel = hex(0x8C9BA5),
                 night = hex(0x2B2350);
}

// The fonts the pictures use for their words (the same files the game gets, see fonts.h).
enum class Font { Cartoon, Rounded, Hand, Sans, SansBold };

struct Pt {
    double x, y;
};

// A transparent ARGB canvas. Drawing coordinates are pixels with the origin at the top left and
// y down (Cairo's convention); the helpers build a path and then fill and/or stroke it.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Paths (each starts a new path).
    Canvas& rect(double x, double y, double w, double h);
    Canvas& roundRect(double x, double y, double w, double h, double radius);
    Canvas& ellipse(double cx, double cy, double rx, double ry);
    Canvas& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    Canvas& polygon(std::initializer_list<Pt> points);
    // A closed curve through the points (Catmull-Rom turned into Bézier segments): blobs, cloth.
    Canvas& blob(std::initializer_list<Pt> points);
    Canvas& star(double cx, double cy, double outer, double inner, int points = 5,
                 double rotationDeg = -90);
    Canvas& heart(double cx, double cy, double size);

    // Painting the current path. `fill` and `stroke` keep the path, so they chain.
    Canvas& fill(const Rgb& c);
    Canvas& fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1);
    Canvas& fillHorizontal(const Rgb& left, const Rgb& right, double x0, double x1);
    Canvas& fillRadial(const Rgb& inner, const Rgb& outer, double cx, double cy, double r);
    Canvas& stroke(const Rgb& c, double width);
    // Fill then outline: the usual look of every object.
    Canvas& paint(const Rgb& c, const Rgb& outline = pal::ink, double width = 4) {
        return fill(c).stroke(outline, width);
    }
    Canvas& clear();  // drops the current path

    // The whole canvas.
    Canvas& flood(const Rgb& c);
    Canvas& floodVertical(const Rgb& top, const Rgb& bottom);

    // Text centred on (cx, cy) (the middle of the ink, so words sit where the eye expects),
    // optionally with an outline of the given width drawn under the fill.
    Canvas& text(const std::string& utf8, Font font, double size, double cx, double cy,
                 const Rgb& c, const Rgb& outline = pal::ink, double outlineWidth = 0);
    // The largest size up to `size` at which the text fits `maxWidth`.
    double fitText(const std::string& utf8, Font font, double size, double maxWidth) const;

    // Everything drawn from here on lands in the canvas less `px` at each edge, scaled about
    // its centre: an object drawn out to the canvas's edges keeps its outline whole instead of
    // being cut flat by them. Called before drawing.
    Canvas& inset(double px = 2);

    // Transform helpers for drawing a part rotated or mirrored; pair push with pop.
    Canvas& push();
    Canvas& pop();
    Canvas& translate(double x, double y);
    Canvas& rotate(double degrees);
    Canvas& scale(double sx, double sy);

    // A copy of another canvas drawn at (x, y), scaled to w x h.
    Canvas& draw(const Canvas& src, double x, double y, double w, double h, double alpha = 1);

    // Every pixel that is not fully transparent gets at least `minRed` of red (and keeps its
    // look otherwise): items hit-tested by their red channel must never draw pure green, blue or
    // black.
    void ensureRed(int minRed = 24);

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Ready-made parts that many pictures share. All take the canvas and a box in its pixels.

// A glossy rounded button filling the box, with `label` written on it (a word, or one of the
// symbols below when it starts with '@': "@play", "@home", "@next", "@replay", "@menu",
// "@gear", "@speaker_on", "@speaker_off", "@star", "@more", "@yes", "@no").
void button(Canvas& c, double x, double y, double w, double h, const Rgb& base,
            const std::string& label, double radius = -1);
// A round glossy button with a symbol or a short word.
void roundButton(Canvas& c, double cx, double cy, double r, const Rgb& base,
                 const std::string& label);
// The symbol alone, white with an outline, fitted in a square of side `size` centred on (cx, cy).
void symbol(Canvas& c, const std::string& name, double cx, double cy, double size,
            const Rgb& color = pal::white);
// A rounded panel with a coloured frame, a lighter inside and a soft shadow.
void panel(Canvas& c, double x, double y, double w, double h, const Rgb& frame, const Rgb& inside);
// A standing person seen from the front, feet at (cx, footY), `height` tall.
struct PersonStyle {
    Rgb skin = pal::skin, hair = pal::hair, top = pal::coral, bottom = pal::plum;
    bool dress = false;  // a skirt in place of trousers
    bool longHair = false;
    bool smile = true;
};
void person(Canvas& c, double cx, double footY, double height, const PersonStyle& s);
// A face alone (head circle, eyes, cheeks, mouth) for icons.
void face(Canvas& c, double cx, double cy, double r, const PersonStyle& s);
// Light rays fanning out from the centre, alternately coloured and transparent.
void rays(Canvas& c, double cx, double cy, double radius, int count, const Rgb& color);

}  // namespace art
