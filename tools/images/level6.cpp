// Pictures of the love-meter level: the waterside at sunset behind the animated water, the bank
// in front (transparent above the water's edge at about 400, with the path at y 200 where the
// passers-by walk), and the love meter: a frame at (541, 32) whose pink fill (540, 32) grows
// from the left between a heart at each end.
#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

using l38::Y;

void scenery(Output& out) {
    Canvas bg(1024, 768);
    l38::waterside(bg, true, hex(0xE8C98A), hex(0xC9A060));
    out.jpg("level_6_bg.jpg", bg);

    // The bank: grass from the water's edge down, a sandy path, reeds and flowers.
    Canvas up(1024, 768);
    up.blob({{-40, Y(396)},
             {120, Y(406)},
             {300, Y(392)},
             {520, Y(404)},
             {720, Y(390)},
             {900, Y(402)},
             {1070, Y(394)},
             {1070, 800},
             {-40, 800}})
        .fillVertical(hex(0x8ED66A), hex(0x4FA845), Y(400), 768)
        .stroke(hex(0x3A7A30), 4)
        .clear();
    up.blob({{-40, Y(236)},
             {200, Y(230)},
             {420, Y(240)},
             {640, Y(228)},
             {860, Y(238)},
             {1070, Y(230)},
             {1070, Y(166)},
             {860, Y(172)},
             {640, Y(162)},
             {420, Y(170)},
             {200, Y(160)},
             {-40, Y(168)}})
        .fillVertical(hex(0xF5DEA8), hex(0xE0BE80), Y(236), Y(162))
        .stroke(hex(0xB8935A), 3)
        .clear();
    for (int i = 0; i < 16; ++i)
        up.ellipse(30 + i * 66, Y(200 + (i % 3) * 10 - 10), 8, 3).fill(hex(0xC9A46A)).clear();
    // Reeds along the edge.
    cairo_t* cr = up.cr();
    for (int i = 0; i < 26; ++i) {
        const double x = 10 + i * 40 + (i % 3) * 7, h = 30 + (i * 13) % 26;
        up.clear();
        cairo_move_to(cr, x, Y(394));
        cairo_curve_to(cr, x - 4, Y(394 + h / 2), x + 6, Y(394 + h * 0.8), x + 2, Y(394 + h));
        up.stroke(hex(0x3A7A30), 3).clear();
    }
    // Flowers in the grass, above and below the path.
    const Rgb petals[] = {pal::rose, pal::gold, pal::white, pal::lilac, pal::orange};
    for (int i = 0; i < 24; ++i) {
        const double x = 24 + (i * 97) % 990, y = i % 2 ? 300 + (i * 29) % 70 : 40 + (i * 31) % 90;
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * 3.14159 / 5;
            up.circle(x + 6 * std::cos(a), Y(y) + 6 * std::sin(a), 5).fill(petals[i % 5]).clear();
        }
        up.circle(x, Y(y), 3.5).fill(pal::gold.darker(0.2)).clear();
    }
    out.png("Background_Up.png", up);
}

void meter(Output& out) {
    // Frame 460 x 60; the fill is 370 x 34 and sits in its middle (one pixel left).
    Canvas f(460, 60);
    f.roundRect(40, 8, 380, 44, 22).fill(hex(0x5A2A40)).stroke(pal::ink, 4).clear();
    f.roundRect(44, 12, 372, 36, 18).fill(hex(0xF6D6E0)).clear();
    for (int k = 1; k < 10; ++k) f.rect(44 + k * 37.2, 14, 2, 32).fill(hex(0xE0A8BC)).clear();
    f.heart(30, 31, 52).paint(pal::rose, pal::ink, 3);
    f.heart(30, 28, 18).fill(pal::white.alpha(0.5)).clear();
    f.heart(430, 31, 52).paint(pal::berry, pal::ink, 3);
    f.heart(430, 28, 18).fill(pal::white.alpha(0.5)).clear();
    out.png("level_6_Progress_Bar.png", f);

    Canvas u(370, 34);
    u.inset();
    u.roundRect(0, 0, 370, 34, 17).fillHorizontal(hex(0xFF9AB8), hex(0xE8325E), 0, 370).clear();
    u.roundRect(8, 4, 354, 9, 5).fill(pal::white.alpha(0.45)).clear();
    for (int k = 0; k < 9; ++k) u.heart(22 + k * 41, 21, 14).fill(pal::white.alpha(0.55)).clear();
    out.png("level_6_Progress_Bar_up.png", u);
}

}  // namespace

REGISTER_ART("level6-scenery", scenery);
REGISTER_ART("level6-meter", meter);

}  // namespace art
