// The drawing helpers of art.h on top of Cairo. Text goes through Cairo's FreeType backend with
// the exact font files the game receives, so words on buttons match the labels in play.
#include "tools/images/art.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "tools/images/fonts.h"

namespace art {

namespace {

// Draws shapes, text and small figures in memory with one Cairo context and one image surface per
// Canvas. A shape method replaces the current path, fill and stroke calls paint it but keep it,
// and clear() drops it, so one shape can take several paints in a chained call. Transforms and the
// font also live in the context and carry over into later calls. The free functions at the end
// build symbols, buttons, panels and people from these calls, painting back to front because later
// paint covers earlier paint.
constexpr double kPi = 3.14159265358979323846;

void setSource(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Looks the face up in a cache shared by all canvases and builds it on first use. The lock is held
// through creation, so two threads asking for the same font cannot both build it. The cache keeps
// its reference for the life of the process, so callers must not destroy the result.
cairo_font_face_t* fontFace(Font f) {
    static std::mutex mutex;
    static std::map<Font, cairo_font_face_t*> faces;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = faces.find(f);
    if (it != faces.end()) return it->second;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FILE, reinterpret_cast<const FcChar8*>(fontPath(f).c_str()));
    FcPatternAddInteger(pat, FC_INDEX, 0);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pat);
    // The face keeps what it needs from the pattern, so this reference can go at once.
    FcPatternDestroy(pat);
    return faces[f] = face;
}

// Font choice stays set in the context, so text is measured and drawn alike only if both go
// through here with the same size.
void useFont(cairo_t* cr, Font f, double size) {
    cairo_set_font_face(cr, fontFace(f));
    cairo_set_font_size(cr, size);
    // Fixed options: the same glyph outlines whatever the machine's font configuration says.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // Unrounded metrics let text width grow in proportion to size, which the single division in
    // fitText relies on.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// Adds the two end colours and returns the same pattern, still owned by the caller, so creation
// and stops fit in one expression.
cairo_pattern_t* withStops(cairo_pattern_t* p, const Rgb& a, const Rgb& b) {
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    return p;
}

}  // namespace

// Splits 0xRRGGBB into channels from 0 to 1; bits above the lowest 24 are ignored. For example
// 0x2A1208 has red 0x2A, which is 42 / 255 or about 0.165.
Rgb hex(uint32_t v, double a) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, a};
}
// Linear blend of all four channels: t = 0 gives this colour and t = 1 gives o. t is not clamped,
// so values outside 0 to 1 overshoot.
Rgb Rgb::mix(const Rgb& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
// Blends towards a dark brown rather than black. The target is given this colour's own alpha, so
// transparency does not change.
Rgb Rgb::darker(double t) const {
    return mix(hex(0x2A1208, a), t);
}
Rgb Rgb::lighter(double t) const {
    return mix(hex(0xFFFFFF, a), t);
}

// The context is made from surface_, so surface_ has to be declared before cr_ in the class:
// members are initialised in declaration order. Round joins and caps set here apply to every later
// stroke unless the context is changed.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Canvas& Canvas::rect(double x, double y, double w, double h) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    return *this;
}

// Cairo joins each arc to the previous one with a straight line, so four quarter circles are
// enough to make the sides too. The radius is capped at half the shorter side: a 60 by 20 box
// asked for 14 gets 10 and becomes a pill.
Canvas& Canvas::roundRect(double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr_);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
    return *this;
}

// Draws a unit circle under a scaled transform. The transform is restored before any stroke, so
// the outline has an even width instead of being stretched with the shape.
Canvas& Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // A scale of zero cannot be inverted and would put the context into an error state that stops
    // all further drawing.
    cairo_scale(cr_, std::max(rx, 1e-6), std::max(ry, 1e-6));
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::polygon(std::initializer_list<Pt> points) {
    cairo_new_path(cr_);
    bool first = true;
    for (const Pt& p : points) {
        if (first)
            cairo_move_to(cr_, p.x, p.y);
        else
            cairo_line_to(cr_, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr_);
    return *this;
}

// Closed smooth curve through every point, as a Catmull-Rom spline turned into Bézier pieces.
// Fewer than three points leave an empty path, so later paints draw nothing.
Canvas& Canvas::blob(std::initializer_list<Pt> list) {
    std::vector<Pt> p(list);
    cairo_new_path(cr_);
    const size_t n = p.size();
    if (n < 3) return *this;
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours wrap round the list; adding n before subtracting keeps the unsigned index
        // from going below zero.
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        // Each control point lies a sixth of the way along the line between a point's neighbours.
        // With p0 (0,0), p1 (60,0) and p2 (60,60) the first one is (70,10). Both pieces meeting at
        // a point use the same direction, so there is no corner.
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr_);
    return *this;
}

// Places 2 * points corners at equal angles, alternating outer and inner radius. Five points give
// a corner every 36 degrees. y grows downwards, so rot = -90 turns the first tip straight up.
Canvas& Canvas::star(double cx, double cy, double outer, double inner, int points, double rot) {
    cairo_new_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = (rot + i * 180.0 / points) * kPi / 180;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::heart(double cx, double cy, double s) {
    // Two lobes and a point, `s` wide, centred on (cx, cy).
    double h = s * 0.9;
    double top = cy - h * 0.45;
    cairo_new_path(cr_);
    // Starts at the bottom tip, goes up the left lobe to the notch and mirrors back down the
    // right. For s = 100 the tip is 45 below cy and the notch 22.5 above it.
    cairo_move_to(cr_, cx, cy + h * 0.5);
    cairo_curve_to(cr_, cx - s * 0.55, cy + h * 0.1, cx - s * 0.6, top - h * 0.15, cx - s * 0.28,
                   top - h * 0.05);
    cairo_curve_to(cr_, cx - s * 0.1, top - h * 0.02, cx, top + h * 0.1, cx, top + h * 0.2);
    cairo_curve_to(cr_, cx, top + h * 0.1, cx + s * 0.1, top - h * 0.02, cx + s * 0.28,
                   top - h * 0.05);
    cairo_curve_to(cr_, cx + s * 0.6, top - h * 0.15, cx + s * 0.55, cy + h * 0.1, cx,
                   cy + h * 0.5);
    cairo_close_path(cr_);
    return *this;
}

// Preserving the path is what lets a stroke follow a fill on the same shape.
Canvas& Canvas::fill(const Rgb& c) {
    setSource(cr_, c);
    cairo_fill_preserve(cr_);
    return *this;
}

// y0 and y1 place the gradient, not the shape: parts of the path beyond them take the nearer end
// colour.
Canvas& Canvas::fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1) {
    cairo_pattern_t* p = withStops(cairo_pattern_create_linear(0, y0, 0, y1), top, bottom);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    // The context holds its own reference to the source, so only ours is released.
    cairo_pattern_destroy(p);
    return *this;
}

Canvas& Canvas::fillHorizontal(const Rgb& left, const Rgb& right, double x0, double x1) {
    cairo_pattern_t* p = withStops(cairo_pattern_create_linear(x0, 0, x1, 0), left, right);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
    return *this;
}

Canvas& Canvas::fillRadial(const Rgb& inner, const Rgb& outer, double cx, double cy, double r) {
    cairo_pattern_t* p = withStops(cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
    return *this;
}

// The line is centred on the path, so half its width falls outside the shape; callers leave room
// for that.
Canvas& Canvas::stroke(const Rgb& c, double width) {
    setSource(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
    return *this;
}

// Forgets the current path only; pixels already painted stay.
Canvas& Canvas::clear() {
    cairo_new_path(cr_);
    return *this;
}

// Paints without a path, so it covers the whole surface whatever the transform, unlike
// floodVertical, whose rectangle is moved and scaled by it.
Canvas& Canvas::flood(const Rgb& c) {
    cairo_new_path(cr_);
    setSource(cr_, c);
    cairo_paint(cr_);
    return *this;
}

Canvas& Canvas::floodVertical(const Rgb& top, const Rgb& bottom) {
    rect(0, 0, width_, height_).fillVertical(top, bottom, 0, height_);
    return clear();
}

// Centres the visible ink on (cx, cy), not the baseline or the advance width. An empty string
// returns before the current path is touched; any other text drops it.
Canvas& Canvas::text(const std::string& s, Font font, double size, double cx, double cy,
                     const Rgb& c, const Rgb& outline, double outlineWidth) {
    if (s.empty()) return *this;
    useFont(cr_, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_new_path(cr_);
    // Bearings are the offset from the pen to the ink. With x_bearing 2, width 40 and cx 100 the
    // pen starts at 78 and the ink spans 80 to 120.
    cairo_move_to(cr_, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
    cairo_text_path(cr_, s.c_str());
    // The outline goes first, so the fill covers its inner half and letters keep their weight: a
    // width of 16 shows about 8 outside each letter.
    if (outlineWidth > 0) stroke(outline, outlineWidth);
    fill(c);
    return clear();
}

// Only ever shrinks: text 200 wide at size 50 with room for 150 gives 37.5. The outline is not
// counted in the width, and the context's font is changed although the method is const.
double Canvas::fitText(const std::string& s, Font font, double size, double maxWidth) const {
    useFont(cr_, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    // The second test returns text without ink, such as spaces, unscaled and keeps the division
    // below from dividing by zero.
    if (e.width <= maxWidth || e.width <= 0) return size;
    return size * maxWidth / e.width;
}

// Shrinks later drawing into a margin of px on each side while callers keep using full-size
// coordinates. On a canvas 100 wide with px = 10, x = 0 lands at 10 and x = 100 at 90. Lines get
// thinner too, and it lasts until a surrounding pop().
Canvas& Canvas::inset(double px) {
    cairo_translate(cr_, px, px);
    cairo_scale(cr_, (width_ - 2 * px) / width_, (height_ - 2 * px) / height_);
    return *this;
}

// Saves transform, source, font and line settings, but not the path. Every push needs its pop: a
// pop without one puts the context into an error state.
Canvas& Canvas::push() {
    cairo_save(cr_);
    return *this;
}
Canvas& Canvas::pop() {
    cairo_restore(cr_);
    return *this;
}
Canvas& Canvas::translate(double x, double y) {
    cairo_translate(cr_, x, y);
    return *this;
}
// Positive angles turn clockwise on screen, because y points down.
Canvas& Canvas::rotate(double deg) {
    cairo_rotate(cr_, deg * kPi / 180);
    return *this;
}
Canvas& Canvas::scale(double sx, double sy) {
    cairo_scale(cr_, sx, sy);
    return *this;
}

// Stretches the whole of src over the box (x, y, w, h). The save and restore keep the transform
// and source of this canvas, but its current path is lost.
Canvas& Canvas::draw(const Canvas& src, double x, double y, double w, double h, double alpha) {
    cairo_surface_flush(src.surface_);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, x, y);
    // Scaling comes after the move, so x and y stay in this canvas's units and only the picture is
    // resized.
    cairo_scale(cr_, w / src.width_, h / src.height_);
    cairo_set_source_surface(cr_, src.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    // Nothing outside the box changes, although paint has no path, because the source is
    // transparent beyond its own edges.
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    return *this;
}

// Raises red to at least minRed in every pixel that is not fully transparent, editing the
// surface's memory directly. Cairo must be flushed before the edit and told of it afterwards, or
// it may work from stale pixels.
void Canvas::ensureRed(int minRed) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // The stride is in bytes and may exceed four times the width, so the row is found on the
        // byte pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            // Premultiplied: red may not exceed alpha. At least 2 (where alpha allows) so that
            // the straight value stored in the file still gives a red of 1 or more when a
            // loader premultiplies it again and rounds down.
            uint32_t r = (p >> 16) & 0xFF;
            // Scales minRed by alpha with rounding, as the stored channels are premultiplied. For
            // minRed 8 and alpha 128 that is 1151 / 255, so 4. At alpha 1 the floor of 2 is cut
            // back to 1 below.
            uint32_t want = std::max<uint32_t>(2, (static_cast<uint32_t>(minRed) * a + 127) / 255);
            if (r < want) row[x] = (p & 0xFF00FFFFu) | (std::min(want, a) << 16);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// ---- shared parts -------------------------------------------------------------------------

void symbol(Canvas& c, const std::string& name, double cx, double cy, double size, const Rgb& col) {
    // Shapes are given as fractions of s, half the box side, around (cx, cy). A name matching no
    // branch draws nothing, and the current path is dropped either way.
    const double s = size / 2;
    const double ow = std::max(2.0, size * 0.06);
    const Rgb line = pal::ink;
    if (name == "@play") {
        c.polygon(
             {{cx - s * 0.55, cy - s * 0.75}, {cx + s * 0.8, cy}, {cx - s * 0.55, cy + s * 0.75}})
            .paint(col, line, ow);
    } else if (name == "@next" || name == "@back") {
        // The sign of d mirrors the arrow, so both directions share one list of corners.
        double d = name == "@next" ? 1 : -1;
        c.polygon({{cx - d * s * 0.8, cy - s * 0.3},
                   {cx + d * s * 0.05, cy - s * 0.3},
                   {cx + d * s * 0.05, cy - s * 0.75},
                   {cx + d * s * 0.85, cy},
                   {cx + d * s * 0.05, cy + s * 0.75},
                   {cx + d * s * 0.05, cy + s * 0.3},
                   {cx - d * s * 0.8, cy + s * 0.3}})
            .paint(col, line, ow);
    } else if (name == "@home") {
        c.polygon({{cx, cy - s * 0.85},
                   {cx + s * 0.85, cy - s * 0.05},
                   {cx + s * 0.6, cy - s * 0.05},
                   {cx + s * 0.6, cy + s * 0.75},
                   {cx + s * 0.18, cy + s * 0.75},
                   {cx + s * 0.18, cy + s * 0.25},
                   {cx - s * 0.18, cy + s * 0.25},
                   {cx - s * 0.18, cy + s * 0.75},
                   {cx - s * 0.6, cy + s * 0.75},
                   {cx - s * 0.6, cy - s * 0.05},
                   {cx - s * 0.85, cy - s * 0.05}})
            .paint(col, line, ow);
    } else if (name == "@replay") {
        cairo_t* cr = c.cr();
        c.clear();
        // Sweeps clockwise from -63 to 225 degrees, leaving a 72 degree gap at the top. The
        // arrowhead below sits on the arc's starting end, at the upper right.
        cairo_arc(cr, cx, cy, s * 0.6, -0.35 * 3.14159, 1.25 * 3.14159);
        // An outlined line is made of two strokes on one path: the wider dark one shows ow on each
        // side of the coloured one.
        c.stroke(line, s * 0.34 + ow * 2).stroke(col, s * 0.34).clear();
        double ax = cx + s * 0.6 * std::cos(-0.35 * 3.14159);
        double ay = cy + s * 0.6 * std::sin(-0.35 * 3.14159);
        c.polygon({{ax - s * 0.42, ay - s * 0.12},
                   {ax + s * 0.32, ay - s * 0.32},
                   {ax + s * 0.12, ay + s * 0.42}})
            .paint(col, line, ow);
    } else if (name == "@menu") {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                c.roundRect(cx - s * 0.72 + i * s * 0.78, cy - s * 0.72 + j * s * 0.78, s * 0.66,
                            s * 0.66, s * 0.14)
                    .paint(col, line, ow);
    } else if (name == "@more") {
        for (int i = -1; i <= 1; ++i) c.circle(cx + i * s * 0.6, cy, s * 0.22).paint(col, line, ow);
    } else if (name == "@gear") {
        cairo_t* cr = c.cr();
        c.clear();
        const int teeth = 8;
        // Sixteen arcs of 22.5 degrees alternate between two radii, and Cairo's joining lines form
        // the sides of the teeth. The half-step offset centres the first tooth on the right, from
        // -11.25 to 11.25 degrees.
        for (int i = 0; i < teeth * 2; ++i) {
            double a0 = (i * 180.0 / teeth - 90.0 / teeth) * 3.14159265 / 180;
            double a1 = ((i + 1) * 180.0 / teeth - 90.0 / teeth) * 3.14159265 / 180;
            double r = (i % 2 == 0) ? s * 0.9 : s * 0.68;
            cairo_arc(cr, cx, cy, r, a0, a1);
        }
        cairo_close_path(cr);
        c.paint(col, line, ow);
        c.circle(cx, cy, s * 0.3).paint(pal::steel.lighter(0.3), line, ow);
    } else if (name == "@speaker_on" || name == "@speaker_off") {
        c.polygon({{cx - s * 0.8, cy - s * 0.28},
                   {cx - s * 0.4, cy - s * 0.28},
                   {cx + s * 0.05, cy - s * 0.7},
                   {cx + s * 0.05, cy + s * 0.7},
                   {cx - s * 0.4, cy + s * 0.28},
                   {cx - s * 0.8, cy + s * 0.28}})
            .paint(col, line, ow);
        cairo_t* cr = c.cr();
        if (name == "@speaker_on") {
            for (int i = 1; i <= 2; ++i) {
                c.clear();
                cairo_arc(cr, cx + s * 0.05, cy, s * 0.32 * i + s * 0.05, -0.8, 0.8);
                c.stroke(line, s * 0.12 + ow * 2).stroke(col, s * 0.12).clear();
            }
        } else {
            // Both dark bars are laid before either coloured one, so the second bar's outline does
            // not cut across the first where they meet.
            for (int k = -1; k <= 1; k += 2) {
                c.clear();
                cairo_move_to(cr, cx + s * 0.3, cy - s * 0.35 * k);
                cairo_line_to(cr, cx + s * 0.85, cy + s * 0.35 * k);
                c.stroke(line, s * 0.16 + ow * 2).clear();
            }
            for (int k = -1; k <= 1; k += 2) {
                c.clear();
                cairo_move_to(cr, cx + s * 0.3, cy - s * 0.35 * k);
                cairo_line_to(cr, cx + s * 0.85, cy + s * 0.35 * k);
                c.stroke(pal::coral, s * 0.16).clear();
            }
        }
    } else if (name == "@star") {
        c.star(cx, cy + s * 0.05, s * 0.9, s * 0.4).paint(pal::gold, line, ow);
    } else if (name == "@yes") {
        cairo_t* cr = c.cr();
        c.clear();
        cairo_move_to(cr, cx - s * 0.6, cy);
        cairo_line_to(cr, cx - s * 0.15, cy + s * 0.5);
        cairo_line_to(cr, cx + s * 0.65, cy - s * 0.5);
        c.stroke(line, s * 0.3 + ow * 2).stroke(col, s * 0.3).clear();
    } else if (name == "@no") {
        cairo_t* cr = c.cr();
        // Pass 0 draws the outlines of both strokes and pass 1 the colour, which keeps the
        // crossing free of dark lines.
        for (int pass = 0; pass < 2; ++pass)
            for (int k = -1; k <= 1; k += 2) {
                c.clear();
                cairo_move_to(cr, cx - s * 0.5, cy - s * 0.5 * k);
                cairo_line_to(cr, cx + s * 0.5, cy + s * 0.5 * k);
                if (pass == 0)
                    c.stroke(line, s * 0.3 + ow * 2);
                else
                    c.stroke(col, s * 0.3);
                c.clear();
            }
    } else if (name == "@hint") {
        // A light bulb.
        c.circle(cx, cy - s * 0.2, s * 0.55).paint(pal::sun, line, ow);
        c.roundRect(cx - s * 0.28, cy + s * 0.3, s * 0.56, s * 0.45, s * 0.1)
            .paint(pal::gray, line, ow);
        c.clear();
    }
    c.clear();
}

void button(Canvas& c, double x, double y, double w, double h, const Rgb& base,
            const std::string& label, double radius) {
    // A negative radius asks for the default, a share of the height.
    if (radius < 0) radius = h * 0.42;
    const double ow = std::max(3.0, h * 0.06);
    // Shadow, body with a top-lit gradient, a gloss band, then the outline.
    c.roundRect(x + ow, y + ow * 1.6, w - ow * 2, h - ow * 2, radius)
        .fill(base.darker(0.45))
        .clear();
    // The body ends higher than the shadow, which shows as a lip below. For h = 100, ow is 6: the
    // body's edge ends at 90.4 and the shadow at 97.6.
    c.roundRect(x + ow, y + ow, w - ow * 2, h - ow * 2.6, radius)
        .fillVertical(base.lighter(0.35), base.darker(0.1), y, y + h)
        .stroke(pal::ink, ow)
        .clear();
    c.roundRect(x + w * 0.12, y + ow * 2.2, w * 0.76, (h - ow * 2.6) * 0.3, radius * 0.6)
        .fill(pal::white.alpha(0.35))
        .clear();
    // The label is centred on the body, not on the whole box: 48.2 rather than 50 for h = 100.
    const double cy = y + ow + (h - ow * 2.6) / 2;
    // A leading @ selects a symbol, so a text label cannot begin with that character.
    if (!label.empty() && label[0] == '@') {
        symbol(c, label, x + w / 2, cy, std::min(w, h) * 0.62);
    } else if (!label.empty()) {
        // Starts from half the height and shrinks long labels to 78% of the width; the outline
        // then follows the final size.
        double size = c.fitText(label, Font::Cartoon, h * 0.5, w * 0.78);
        c.text(label, Font::Cartoon, size, x + w / 2, cy, pal::white, pal::ink, size * 0.16);
    }
}

void roundButton(Canvas& c, double cx, double cy, double r, const Rgb& base,
                 const std::string& label) {
    const double ow = std::max(3.0, r * 0.08);
    c.circle(cx, cy + ow * 0.5, r - ow).fill(base.darker(0.45)).clear();
    // The gradient's centre sits up and to the left so that the button looks lit from there.
    c.circle(cx, cy, r - ow)
        .fillRadial(base.lighter(0.4), base.darker(0.1), cx - r * 0.3, cy - r * 0.4, r * 1.5)
        .stroke(pal::ink, ow)
        .clear();
    c.ellipse(cx, cy - r * 0.45, r * 0.55, r * 0.22).fill(pal::white.alpha(0.35)).clear();
    if (!label.empty() && label[0] == '@') {
        symbol(c, label, cx, cy, r * 1.15);
    } else if (!label.empty()) {
        double size = c.fitText(label, Font::Cartoon, r * 0.75, r * 1.5);
        c.text(label, Font::Cartoon, size, cx, cy, pal::white, pal::ink, size * 0.16);
    }
}

void panel(Canvas& c, double x, double y, double w, double h, const Rgb& frame, const Rgb& inside) {
    // Corner and frame sizes follow the shorter side: a 400 by 300 panel gets a radius of 24 and a
    // frame of 13.5.
    const double r = std::min(w, h) * 0.08;
    const double fw = std::min(w, h) * 0.045;
    c.roundRect(x + fw * 0.6, y + fw * 1.2, w - fw * 1.2, h - fw * 1.2, r)
        .fill(hex(0x000000, 0.25));
    // The frame's outline (4 wide) stays inside the box.
    c.roundRect(x + 3, y + 3, w - fw * 0.6 - 3, h - fw * 1.2 - 3, r)
        .fillVertical(frame.lighter(0.2), frame.darker(0.15), y, y + h)
        .stroke(pal::ink, 4);
    // The inner area stops one frame width short of the frame's right and bottom edges, so changes
    // to the frame's box must be matched here.
    c.roundRect(x + fw, y + fw, w - fw * 2.6, h - fw * 3.2, r * 0.7)
        .fillVertical(inside, inside.mix(frame, 0.12), y, y + h)
        .stroke(frame.darker(0.3), 3);
    c.clear();
}

void face(Canvas& c, double cx, double cy, double r, const PersonStyle& s) {
    // Long hair is painted before the head so that it falls behind the face.
    if (s.longHair) {
        c.blob({{cx - r * 1.1, cy - r * 0.2},
                {cx - r * 0.9, cy - r * 1.05},
                {cx, cy - r * 1.25},
                {cx + r * 0.9, cy - r * 1.05},
                {cx + r * 1.1, cy - r * 0.2},
                {cx + r * 1.15, cy + r * 1.3},
                {cx, cy + r * 0.9},
                {cx - r * 1.15, cy + r * 1.3}})
            .paint(s.hair, pal::ink, r * 0.08);
    }
    c.circle(cx, cy, r).paint(s.skin, pal::ink, r * 0.08);
    // Hair cap on top.
    c.blob({{cx - r * 1.02, cy - r * 0.1},
            {cx - r * 0.8, cy - r * 0.85},
            {cx, cy - r * 1.12},
            {cx + r * 0.8, cy - r * 0.85},
            {cx + r * 1.02, cy - r * 0.1},
            {cx + r * 0.4, cy - r * 0.55},
            {cx - r * 0.3, cy - r * 0.45}})
        .paint(s.hair, pal::ink, r * 0.06);
    c.ellipse(cx - r * 0.36, cy + r * 0.05, r * 0.1, r * 0.14).fill(pal::ink);
    c.ellipse(cx + r * 0.36, cy + r * 0.05, r * 0.1, r * 0.14).fill(pal::ink);
    // Both highlights sit the same small step right of their eye's centre, so the eyes seem to
    // look the same way.
    c.circle(cx - r * 0.33, cy, r * 0.04).fill(pal::white);
    c.circle(cx + r * 0.39, cy, r * 0.04).fill(pal::white);
    c.ellipse(cx - r * 0.6, cy + r * 0.38, r * 0.16, r * 0.1).fill(pal::rose.alpha(0.5));
    c.ellipse(cx + r * 0.6, cy + r * 0.38, r * 0.16, r * 0.1).fill(pal::rose.alpha(0.5));
    cairo_t* cr = c.cr();
    // The last cheek is still the current path, and without this the mouth's arc would be joined
    // to it by a line. A smile runs through the lower half of its circle, the other mouth through
    // the upper half of a circle set lower.
    c.clear();
    if (s.smile)
        cairo_arc(cr, cx, cy + r * 0.3, r * 0.3, 0.2, 3.14159 - 0.2);
    else
        cairo_arc(cr, cx, cy + r * 0.65, r * 0.22, 3.14159 + 0.4, 2 * 3.14159 - 0.4);
    c.stroke(pal::ink, r * 0.08).clear();
}

void person(Canvas& c, double cx, double footY, double h, const PersonStyle& s) {
    // Measures run up from footY. With h = 200 and footY = 200 the head's radius is 26 and its
    // centre at 26, the shoulders are at 58.5 and the waist at 110. The hair rises slightly above
    // the given height.
    const double head = h * 0.13;
    const double headY = footY - h + head;
    const double shoulderY = headY + head * 1.25;
    const double waistY = footY - h * 0.45;
    const double bw = h * 0.17;
    const double ow = std::max(2.0, h * 0.012);
    // Legs or skirt first so the top overlaps them.
    if (s.dress) {
        c.polygon({{cx - bw * 0.8, waistY},
                   {cx + bw * 0.8, waistY},
                   {cx + bw * 1.5, footY - h * 0.08},
                   {cx - bw * 1.5, footY - h * 0.08}})
            .paint(s.bottom, pal::ink, ow);
        c.rect(cx - bw * 0.55, footY - h * 0.09, bw * 0.3, h * 0.07).paint(s.skin, pal::ink, ow);
        c.rect(cx + bw * 0.25, footY - h * 0.09, bw * 0.3, h * 0.07).paint(s.skin, pal::ink, ow);
    } else {
        // The legs start a little above the waist, where the body painted later hides their tops,
        // and the shoes cover their lower ends.
        c.roundRect(cx - bw * 0.85, waistY - h * 0.02, bw * 0.8, footY - waistY, bw * 0.2)
            .paint(s.bottom, pal::ink, ow);
        c.roundRect(cx + bw * 0.05, waistY - h * 0.02, bw * 0.8, footY - waistY, bw * 0.2)
            .paint(s.bottom, pal::ink, ow);
    }
    c.ellipse(cx - bw * 0.5, footY - h * 0.015, bw * 0.5, h * 0.03)
        .paint(pal::woodDark, pal::ink, ow);
    c.ellipse(cx + bw * 0.5, footY - h * 0.015, bw * 0.5, h * 0.03)
        .paint(pal::woodDark, pal::ink, ow);
    // Arms behind the body, then the body.
    c.roundRect(cx - bw * 1.45, shoulderY + h * 0.01, bw * 0.42, h * 0.34, bw * 0.2)
        .paint(s.top.darker(0.08), pal::ink, ow);
    c.roundRect(cx + bw * 1.03, shoulderY + h * 0.01, bw * 0.42, h * 0.34, bw * 0.2)
        .paint(s.top.darker(0.08), pal::ink, ow);
    // Each hand is centred under its sleeve, which ends at 0.35 h below the shoulder, so the two
    // overlap.
    c.circle(cx - bw * 1.24, shoulderY + h * 0.37, bw * 0.24).paint(s.skin, pal::ink, ow);
    c.circle(cx + bw * 1.24, shoulderY + h * 0.37, bw * 0.24).paint(s.skin, pal::ink, ow);
    c.roundRect(cx - bw * 1.05, shoulderY, bw * 2.1, waistY - shoulderY + h * 0.04, bw * 0.5)
        .paint(s.top, pal::ink, ow);
    // The neck covers the body's top edge, and the head, painted last, hides the neck's upper end.
    c.rect(cx - bw * 0.25, shoulderY - head * 0.35, bw * 0.5, head * 0.45)
        .paint(s.skin, pal::ink, ow);
    face(c, cx, headY, head, s);
}

void rays(Canvas& c, double cx, double cy, double radius, int count, const Rgb& color) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < count; ++i) {
        double a0 = (2 * kPi * i) / count;
        // Each wedge takes half of its share of the circle, so rays and gaps are equally wide: 12
        // rays are 15 degrees each with 15 between them. A count of zero draws nothing.
        double a1 = a0 + kPi / count;
        c.clear();
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, a0, a1);
        cairo_close_path(cr);
        // Fades to the same colour at alpha 0, so the rays vanish at the radius without shifting
        // in hue.
        c.fillRadial(color, color.alpha(0), cx, cy, radius);
    }
    c.clear();
}

}  // namespace art
