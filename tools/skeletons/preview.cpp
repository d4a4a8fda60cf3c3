// Skeleton preview: poses generated skeletons with the engine's own skeleton code and paints
// them with Cairo into one labelled PNG sheet, a column per moment of each animation, so the art
// and its motion can be looked at without a window. Usage: preview ASSET_DIR OUT.png [NAME...]
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"

namespace {

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, so main learns of it only from what the parser makes of empty text.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One skeleton as main holds it while drawing. The page surface is a plain Cairo pointer without a
// destructor behind it, so main has to destroy it once per entry after the last paint.
struct Loaded {
    std::string name;
    lv::skeleton::Atlas atlas;
    lv::skeleton::SkeletonData data;
    cairo_surface_t* page = nullptr;
};

// Paints the pose with its origin at (ox, oy) of the sheet, y up, at the given scale.
void paint(cairo_t* cr, const Loaded& s, const lv::skeleton::Pose& pose, double ox, double oy,
           double scale) {
    const double pw = s.atlas.pages[0].width, ph = s.atlas.pages[0].height;
    for (const auto& q : pose.quads()) {
        // Scales a skeleton point and flips y, since the sheet counts y downwards: with origin
        // (310, 280) and scale 0.5, point (20, 100) lands at (320, 230).
        auto to = [&](lv::Vec2 p) { return std::pair{ox + p.x * scale, oy - p.y * scale}; };
        const auto [x0, y0] = to(q.corners[0]);
        const auto [x1, y1] = to(q.corners[1]);
        const auto [x3, y3] = to(q.corners[3]);
        // The uvs are fractions of the page, so multiplying by its size gives page pixels, the
        // unit in which the page surface is painted.
        const double u0 = q.uvs[0].x * pw, v0 = q.uvs[0].y * ph;
        const double u1 = q.uvs[1].x * pw, v1 = q.uvs[1].y * ph;
        const double u3 = q.uvs[3].x * pw, v3 = q.uvs[3].y * ph;
        // Page coordinates -> sheet coordinates, from three corners.
        const double du1 = u1 - u0, dv1 = v1 - v0, du3 = u3 - u0, dv3 = v3 - v0;
        // Zero when the three corners span no area on the page; the divisions below would then
        // have no usable result, so such a quad is skipped.
        const double det = du1 * dv3 - du3 * dv1;
        if (std::fabs(det) < 1e-9) continue;
        const double ex1 = x1 - x0, ey1 = y1 - y0, ex3 = x3 - x0, ey3 = y3 - y0;
        // Solves for the matrix that carries both page edges onto the sheet edges. For an upright
        // 40 x 20 region drawn at half size, du1 = 40, dv3 = 20, ex1 = 20 and ey3 = 10, so det =
        // 800, a = d = 0.5 and b = c = 0.
        const double a = (ex1 * dv3 - ex3 * dv1) / det, c = (ex3 * du1 - ex1 * du3) / det;
        const double b = (ey1 * dv3 - ey3 * dv1) / det, d = (ey3 * du1 - ey1 * du3) / det;
        cairo_matrix_t m;
        // The translation is chosen so that page point (u0, v0) lands exactly on (x0, y0).
        cairo_matrix_init(&m, a, b, c, d, x0 - a * u0 - c * v0, y0 - b * u0 - d * v0);
        cairo_save(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            const auto [x, y] = to(q.corners[i]);
            i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
        }
        // The outline is in sheet coordinates, so it must be built and clipped before the page
        // matrix is applied. Without the clip the paint below would put the whole page on the
        // sheet, not just this quad's region.
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_transform(cr, &m);
        cairo_set_source_surface(cr, s.page, 0, 0);
        // Only the alpha of the quad's colour is applied, so fades show in the sheet but tints do
        // not.
        cairo_paint_with_alpha(cr, q.color.a);
        cairo_restore(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ASSET_DIR OUT.png [NAME...]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<std::string> names;
    for (int i = 3; i < argc; ++i) names.push_back(argv[i]);
    std::vector<Loaded> all;
    for (const std::string& n : names) {
        Loaded l;
        l.name = n;
        std::string err;
        auto atlas = lv::skeleton::parseAtlas(slurp(dir + "/" + n + ".atlas"), &err);
        if (!atlas) {
            std::fprintf(stderr, "%s.atlas: %s\n", n.c_str(), err.c_str());
            return 1;
        }
        l.atlas = std::move(*atlas);
        all.push_back(std::move(l));
    }
    // Data points into the atlas, so parse once the atlases have their final addresses.
    for (Loaded& l : all) {
        std::string err;
        auto data =
            lv::skeleton::parseSkeleton(slurp(dir + "/" + l.name + ".json"), l.atlas, 1, &err);
        if (!data) {
            std::fprintf(stderr, "%s.json: %s\n", l.name.c_str(), err.c_str());
            return 1;
        }
        l.data = std::move(*data);
        l.page = cairo_image_surface_create_from_png((dir + "/" + l.atlas.pages[0].name).c_str());
    }
    const int cell = 300, cols = 5;
    int rows = 0;
    // One row per animation; this total must match the ++row steps below, because it sets the
    // sheet's height.
    for (const Loaded& l : all) rows += static_cast<int>(l.data.animations.size());
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell * cols + 160, cell * rows);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.93, 0.95, 0.9);
    cairo_paint(cr);
    int row = 0;
    for (const Loaded& l : all) {
        // Fit the setup pose into a cell.
        lv::skeleton::Pose setup(&l.data);
        lv::Rect box;
        setup.bounds(lv::Affine{}, &box);
        // Leaves 20 pixels free on either side and never enlarges: a box 520 high gets 260 / 520 =
        // 0.5, one 100 high stays at 1. All rows of a skeleton share this scale.
        const double fit =
            std::min(1.0, (cell - 40) / double(std::max(box.size.width, box.size.height)));
        for (const auto& anim : l.data.animations) {
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 14);
            cairo_move_to(cr, 6, row * cell + 20);
            cairo_show_text(cr, l.name.c_str());
            cairo_move_to(cr, 6, row * cell + 40);
            cairo_show_text(cr, anim.name.c_str());
            for (int c = 0; c < cols; ++c) {
                lv::skeleton::Pose pose(&l.data);
                // Spreads the columns evenly from start to end inclusive: a 2 second animation is
                // sampled at 0, 0.5, 1, 1.5 and 2. Each column starts from a fresh pose, so
                // nothing carries over from the one before.
                lv::skeleton::applyAnimation(anim, anim.duration * c / (cols - 1), pose);
                pose.updateWorldTransforms();
                const double cx = 160 + c * cell + cell / 2.0;
                const double ox = cx - (box.origin.x + box.size.width / 2) * fit;
                // Puts the lower edge of the setup box 20 pixels above the cell's bottom. With
                // origin.y = -10, fit 0.5 and row 0, oy is 275 and the box edge falls on 280.
                // Using the setup box in every column keeps jumps and steps visible instead of
                // recentring them away.
                const double oy = (row + 1) * cell - 20 + box.origin.y * fit;
                cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
                cairo_rectangle(cr, 160 + c * cell, row * cell, cell, cell);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                paint(cr, l, pose, ox, oy, fit);
            }
            ++row;
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(out, argv[2]);
    cairo_surface_destroy(out);
    for (Loaded& l : all) cairo_surface_destroy(l.page);
    return 0;
}
