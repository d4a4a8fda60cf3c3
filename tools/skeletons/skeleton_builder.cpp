// Packing, page drawing and file writing for the skeleton generator. Regions are packed in
// shelves, tallest first, with a two-pixel gutter so linear filtering never bleeds a neighbour in.
#include "skeleton_builder.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace lvgen {
namespace {

// Rounds to two decimals, so 1.2345 becomes 1.23 and -0.004 becomes plain 0.
double r2(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0 ? 0.0 : r;  // no "-0" in the files
}

// Rotation keys write a as the angle; other keys write a and b as x and y. Keys keep the order
// given and are not sorted by time.
Json keysJson(const std::vector<Key>& keys, bool rotation) {
    Json out = Json::array();
    for (const Key& k : keys) {
        Json j = Json::object();
        j["time"] = r2(k.t);
        if (rotation) {
            j["angle"] = r2(k.a);
        } else {
            j["x"] = r2(k.a);
            j["y"] = r2(k.b);
        }
        out.push_back(j);
    }
    return out;
}

}  // namespace

// Sets the whole rotation timeline of the bone, so a second call for the same bone replaces the
// first instead of adding keys. The other setters work the same way, and all return the Anim for
// chaining.
Anim& Anim::rotate(const std::string& bone, const std::vector<Key>& keys) {
    bones_[bone]["rotate"] = keysJson(keys, true);
    return *this;
}
Anim& Anim::translate(const std::string& bone, const std::vector<Key>& keys) {
    bones_[bone]["translate"] = keysJson(keys, false);
    return *this;
}
Anim& Anim::scale(const std::string& bone, const std::vector<Key>& keys) {
    bones_[bone]["scale"] = keysJson(keys, false);
    return *this;
}
Anim& Anim::color(const std::string& slot,
                  const std::vector<std::pair<double, std::string>>& keys) {
    Json out = Json::array();
    for (const auto& [t, c] : keys) out.push_back({{"time", r2(t)}, {"color", c}});
    slots_[slot]["color"] = out;
    return *this;
}
Anim& Anim::attachment(const std::string& slot,
                       const std::vector<std::pair<double, std::string>>& keys) {
    Json out = Json::array();
    for (const auto& [t, n] : keys) {
        Json j = {{"time", r2(t)}};
        // An empty name is written as null, meaning no attachment, rather than as a name that no
        // region has.
        j["name"] = n.empty() ? Json(nullptr) : Json(n);
        out.push_back(j);
    }
    slots_[slot]["attachment"] = out;
    return *this;
}
Json Anim::json() const {
    Json j = Json::object();
    if (!slots_.empty()) j["slots"] = slots_;
    if (!bones_.empty()) j["bones"] = bones_;
    return j;
}

// Values equal to their default are left out of the file, and an empty parent marks a root bone.
// Bones are stored in call order.
void SkeletonBuilder::bone(const std::string& name, const std::string& parent, double x, double y,
                           double rotation, double scaleX, double scaleY) {
    Json b = {{"name", name}};
    if (!parent.empty()) b["parent"] = parent;
    if (x != 0) b["x"] = r2(x);
    if (y != 0) b["y"] = r2(y);
    if (rotation != 0) b["rotation"] = r2(rotation);
    if (scaleX != 1) b["scaleX"] = r2(scaleX);
    if (scaleY != 1) b["scaleY"] = r2(scaleY);
    bones_.push_back(b);
}

// Slot, attachment and atlas region all share the slot's name, so that name must be unique among
// all regions of the builder, those from extra included. Slots are stored in call order.
void SkeletonBuilder::part(const std::string& slot, const std::string& bone, double x, double y,
                           int w, int h, Draw draw, const std::string& color, double rotation) {
    slots_.push_back({{"name", slot}, {"bone", bone}, {"color", color}, {"attachment", slot}});
    Json a = {{"x", r2(x)}, {"y", r2(y)}, {"width", w}, {"height", h}};
    if (rotation != 0) a["rotation"] = r2(rotation);
    skin_[slot][slot] = a;
    regions_.push_back({slot, w, h, std::move(draw)});
}

void SkeletonBuilder::extra(const std::string& slot, const std::string& name, double x, double y,
                            int w, int h, Draw draw) {
    // Touches only the skin, not the slot list, so the slot keeps showing its own part until an
    // attachment key names this one.
    skin_[slot][name] = {{"x", r2(x)}, {"y", r2(y)}, {"width", w}, {"height", h}};
    regions_.push_back({name, w, h, std::move(draw)});
}

void SkeletonBuilder::animation(const std::string& name, const Anim& anim, double duration) {
    (void)duration;  // the runtime reads the length from the last key
    anims_[name] = anim.json();
}

bool SkeletonBuilder::write(const std::string& dir) const {
    // Shelf packing into the narrowest power-of-two width that keeps the page roughly square.
    std::vector<Region> regions = regions_;
    // Sorts a copy, leaving regions_ in call order for the atlas. The sort is stable so that
    // regions of equal height always pack the same way and the output stays identical between
    // runs.
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return a.h > b.h; });
    const int gutter = 2;
    int widest = 0;
    double area = 0;
    for (const Region& r : regions) {
        widest = std::max(widest, r.w + 2 * gutter);
        area += double(r.w + 2 * gutter) * (r.h + 2 * gutter);
    }
    // Doubles until the widest region fits and a square of this width holds the area plus 15
    // percent for shelf waste. An area of 20000 needs 23000: 128 squared is 16384, too small, so
    // the width becomes 256.
    int pageW = 64;
    while (pageW < widest || double(pageW) * pageW < area * 1.15) pageW *= 2;
    int x = gutter, y = gutter, shelf = 0;
    for (Region& r : regions) {
        // Starts a new shelf when the region and its right gutter would not fit: on a 64 wide
        // page, a second region 30 wide would end at 34 + 30 + 2 = 66. At the left edge any region
        // fits, because pageW is at least widest.
        if (x + r.w + gutter > pageW) {
            x = gutter;
            y += shelf + gutter;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + gutter;
        shelf = std::max(shelf, r.h);
    }
    int pageH = 64;
    while (pageH < y + shelf + gutter) pageH *= 2;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(surface);
    for (const Region& r : regions) {
        cairo_save(cr);
        // The clip keeps a drawing, thick outlines included, from spilling into its neighbours;
        // the translation then lets each draw function work from (0, 0) in its own box.
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        r.draw(cr, r.w, r.h);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const std::string png = dir + "/" + name_ + ".png";
    const bool pngOk = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!pngOk) return false;

    std::string atlas = "\n" + name_ + ".png\nsize: " + std::to_string(pageW) + "," +
                        std::to_string(pageH) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : regions_) {
        // Finds the packed position by name and takes the first match, which is why region names
        // must be unique. A match always exists, as regions is a reordered copy of regions_.
        const auto packed = std::find_if(regions.begin(), regions.end(),
                                         [&](const Region& p) { return p.name == r.name; });
        const std::string size = std::to_string(r.w) + ", " + std::to_string(r.h);
        atlas += r.name + "\n  rotate: false\n  xy: " + std::to_string(packed->x) + ", " +
                 std::to_string(packed->y) + "\n  size: " + size + "\n  orig: " + size +
                 "\n  offset: 0, 0\n  index: -1\n";
    }
    std::ofstream(dir + "/" + name_ + ".atlas", std::ios::binary) << atlas;

    Json root = Json::object();
    root["skeleton"] = {{"images", "./"}};
    root["bones"] = bones_;
    root["slots"] = slots_;
    root["skins"] = {{"default", skin_}};
    root["animations"] = anims_;
    std::ofstream out(dir + "/" + name_ + ".json", std::ios::binary);
    out << root.dump(1, '\t') << "\n";
    return static_cast<bool>(out);
}

void setColor(cairo_t* cr, unsigned rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corners cannot overlap: a 100 x 20 box
    // asked for 30 gets 10. The arcs need no explicit sides, since cairo_arc draws a line from the
    // current point to its start.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero radius would make the matrix non-invertible and put the Cairo context into an error
    // state, hence the small minimum. The path survives cairo_restore, so a later stroke has even
    // width instead of being stretched with the ellipse.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Uses up the current path: the fill preserves it for the outline, and the stroke clears it. Half
// the line width falls outside the shape, so shapes need that much room inside their region box.
void fillStroke(cairo_t* cr, unsigned fill, unsigned line, double width, double alpha) {
    setColor(cr, fill, alpha);
    cairo_fill_preserve(cr);
    setColor(cr, line, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Two mirrored curves, from the bottom tip up to the notch and back. With s = 100 the tip is 45
// below the centre and the notch 20 above it.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.55, cy + s * 0.05, cx - s * 0.5, cy - s * 0.45, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.45, cx + s * 0.55, cy + s * 0.05, cx,
                   cy + s * 0.45);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up; even ones lie on the outer radius and
        // odd ones at 0.45 of it, so r = 20 gives inner corners at 9.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        if (i == 0) {
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        } else {
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

}  // namespace lvgen
