// Pieces shared by the pictures of the chat, packing, passport, love-meter and dress-up levels:
// design-space helpers, the waterside scenery of the last three levels, and the garments of the
// dress-up lists. Relies on art.h (Cairo canvases); nothing here writes a file.
#pragma once

#include <cmath>
#include <string>

#include "tools/images/art.h"
#include "tools/images/registry.h"

namespace art::l38 {

// Full-screen pictures are drawn in design coordinates: x as is, y up from the bottom.
inline double Y(double designY) {
    return 768 - designY;
}

// The garments follow the dress-up skeletons' own colour list, so a picture in a list shows the
// colour the character then wears.
inline Rgb garmentColor(int index) {
    static const uint32_t palette[10] = {0xe8464f, 0xf28c28, 0xf2c61f, 0x5bbf4a, 0x2bb3a8,
                                         0x3f7fe0, 0x8a5bd6, 0xf06fae, 0xf4efe6, 0x3a3f58};
    return hex(palette[((index % 10) + 10) % 10]);
}

// The print on garment n: stripes, dots, a heart, stars or a trim, as the worn one has it.
inline void garmentPrint(Canvas& c, double x, double y, double w, double h, int n,
                         const Rgb& base) {
    const Rgb ink = (n == 9 ? hex(0xe8464f) : (n == 10 ? hex(0xf2c61f) : pal::white)).alpha(0.85);
    switch (n % 5) {
        case 1:
            for (double yy = y + h * 0.2; yy < y + h; yy += h * 0.16)
                c.rect(x, yy - h * 0.03, w, h * 0.06).fill(ink).clear();
            break;
        case 2:
            for (double yy = y + h * 0.2; yy < y + h; yy += h * 0.18)
                for (double xx = x + w * 0.15; xx < x + w; xx += w * 0.2)
                    c.circle(xx, yy, w * 0.04).fill(ink).clear();
            break;
        case 3:
            c.heart(x + w / 2, y + h / 2, std::min(w, h) * 0.5).fill(ink).clear();
            break;
        case 4:
            c.star(x + w * 0.3, y + h * 0.4, w * 0.1, w * 0.045).fill(ink).clear();
            c.star(x + w * 0.7, y + h * 0.6, w * 0.1, w * 0.045).fill(ink).clear();
            c.star(x + w * 0.45, y + h * 0.8, w * 0.07, w * 0.03).fill(ink).clear();
            break;
        default:
            c.rect(x, y + h * 0.85, w, h * 0.1).fill(base.darker(0.35)).clear();
    }
}

// Garments drawn in a box (x, y, w, h) of a canvas, shaped like the worn ones.
enum class Garment { Blouse, Skirt, TShirt, Trousers };

inline void garment(Canvas& c, Garment kind, int n, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    auto X = [&](double f) { return x + w * f; };
    auto Yb = [&](double f) { return y + h * f; };
    if (kind == Garment::Blouse || kind == Garment::TShirt) {
        const Rgb col = garmentColor(kind == Garment::Blouse ? n - 1 : n + 2);
        c.polygon({{X(0.02), Yb(0.3)},
                   {X(0.34), Yb(0.04)},
                   {X(0.5), Yb(0.13)},
                   {X(0.66), Yb(0.04)},
                   {X(0.98), Yb(0.3)},
                   {X(0.85), Yb(0.42)},
                   {X(0.82), Yb(0.98)},
                   {X(0.18), Yb(0.98)},
                   {X(0.15), Yb(0.42)}})
            .paint(col, col.darker(0.5), 2.5);
        c.push();
        c.rect(X(0.16), Yb(0.14), w * 0.68, h * 0.84);
        cairo_clip(cr);
        if (kind == Garment::TShirt && n % 5 == 0) {
            // A sports number on the chest.
            const double size = h * 0.42;
            c.text(n == 10 ? "10" : "5", Font::SansBold, size, X(0.5), Yb(0.55), pal::white,
                   col.darker(0.5), 2);
        } else {
            garmentPrint(c, X(0.16), Yb(0.14), w * 0.68, h * 0.84, n, col);
        }
        c.pop();
        if (kind == Garment::Blouse && n % 2 == 0) {  // a collar
            c.clear();
            cairo_move_to(cr, X(0.35), Yb(0.06));
            cairo_line_to(cr, X(0.5), Yb(0.24));
            cairo_line_to(cr, X(0.65), Yb(0.06));
            c.stroke(pal::white, 4).clear();
        }
        if (kind == Garment::TShirt)
            c.ellipse(X(0.5), Yb(0.1), w * 0.13, h * 0.05).stroke(col.darker(0.4), 2.5).clear();
        return;
    }
    if (kind == Garment::Skirt) {
        const Rgb col = garmentColor(n + 4);
        const double len = 0.55 + 0.045 * n;  // from mini to long
        const double flare = n % 3 == 0 ? 0.25 : (n % 3 == 1 ? 0.08 : 0.16);
        c.clear();
        cairo_move_to(cr, X(0.3), Yb(0.02));
        cairo_line_to(cr, X(0.7), Yb(0.02));
        cairo_line_to(cr, X(0.75 + flare), Yb(len));
        if (n % 4 == 0) {  // scalloped hem
            const double span = (0.5 + 2 * flare) / 5;
            for (int i = 0; i < 5; ++i) {
                const double x0 = 0.75 + flare - i * span;
                cairo_curve_to(cr, X(x0), Yb(len + 0.05), X(x0 - span), Yb(len + 0.05),
                               X(x0 - span), Yb(len));
            }
        } else {
            cairo_line_to(cr, X(0.25 - flare), Yb(len));
        }
        cairo_close_path(cr);
        c.paint(col, col.darker(0.5), 2.5);
        c.push();
        cairo_clip(cr);
        garmentPrint(c, x, y, w, h * len, n + 1, col);
        c.pop();
        c.roundRect(X(0.28), Yb(0.0), w * 0.44, h * 0.08, 3)
            .paint(col.darker(0.3), col.darker(0.55), 1.5);
        return;
    }
    const Rgb col = garmentColor(n + 5);
    const double len = n % 3 == 0 ? 0.5 : 0.96;  // shorts or long trousers
    c.polygon({{X(0.1), Yb(0.02)},
               {X(0.9), Yb(0.02)},
               {X(0.95), Yb(len)},
               {X(0.56), Yb(len)},
               {X(0.5), Yb(0.3)},
               {X(0.44), Yb(len)},
               {X(0.05), Yb(len)}})
        .paint(col, col.darker(0.5), 2.5);
    c.push();
    cairo_clip(cr);
    if (n % 2 == 0) {  // checks
        for (double xx = x; xx < x + w; xx += w * 0.18)
            c.rect(xx, y, 3, h).fill(col.darker(0.3).alpha(0.7)).clear();
        for (double yy = y; yy < y + h; yy += w * 0.18)
            c.rect(x, yy, w, 3).fill(col.darker(0.3).alpha(0.7)).clear();
    } else {  // seams
        c.rect(X(0.25) - 1, Yb(0.1), 2, h * len * 0.8).fill(hex(0xffe08a, 0.9)).clear();
        c.rect(X(0.75) - 1, Yb(0.1), 2, h * len * 0.8).fill(hex(0xffe08a, 0.9)).clear();
    }
    c.pop();
    c.roundRect(X(0.08), Yb(0.0), w * 0.84, h * 0.07, 3).paint(hex(0x5b3a29), hex(0x3a2418), 1.5);
}

// A picture of a dress-up list: the garment on a little card, 100 x 110 (the lists lay their
// buttons out by this height, and the side panels are 124 wide).
constexpr int kTileW = 100, kTileH = 110;

inline void garmentTile(Canvas& c, Garment kind, int n) {
    const int colorIndex = kind == Garment::Blouse   ? n - 1
                           : kind == Garment::Skirt  ? n + 4
                           : kind == Garment::TShirt ? n + 2
                                                     : n + 5;
    const Rgb g = garmentColor(colorIndex);
    // A cream garment would vanish on a cream card: those get a pale blue one.
    const bool pale = g.r + g.g + g.b > 2.6;
    const Rgb card = pale ? hex(0xD8ECFA) : (n % 2 ? hex(0xFFF4DC) : hex(0xFFE6EE));
    c.roundRect(4, 4, kTileW - 8, kTileH - 8, 14).fill(card).stroke(pal::wood, 3).clear();
    c.roundRect(9, 9, kTileW - 18, kTileH - 18, 10).stroke(pal::peach, 2).clear();
    switch (kind) {
        case Garment::Blouse:
            garment(c, kind, n, 16, 22, 68, 64);
            break;
        case Garment::TShirt:
            garment(c, kind, n, 14, 22, 72, 66);
            break;
        case Garment::Skirt:
            garment(c, kind, n, 14, 14, 72, 84);
            break;
        case Garment::Trousers:
            garment(c, kind, n, 24, 12, 52, 86);
            break;
    }
}

// The ten cards of one dress-up list, written as PREFIX1.png … PREFIX10.png.
// A list stands its pictures at its panel picture's half width from the list's own left edge,
// which is not quite the panel's centre on every side: `shift` moves each card that far right
// of its picture's centre (a clear strip of twice that on the other side), so that the card
// sits on the middle of its panel.
inline void garmentList(Output& out, Garment kind, const std::string& prefix, int shift) {
    for (int n = 1; n <= 10; ++n) {
        Canvas card(kTileW, kTileH);
        garmentTile(card, kind, n);
        Canvas tile(kTileW + 2 * std::abs(shift), kTileH);
        tile.draw(card, shift > 0 ? 2 * shift : 0, 0, kTileW, kTileH);
        out.png(prefix + std::to_string(n) + ".png", tile);
    }
}

// A soft cloud of overlapping puffs filling most of a w x h box at (x, y).
inline void cloud(Canvas& c, double x, double y, double w, double h, const Rgb& col = pal::white) {
    c.blob({{x + w * 0.06, y + h * 0.8},
            {x + w * 0.12, y + h * 0.45},
            {x + w * 0.3, y + h * 0.35},
            {x + w * 0.42, y + h * 0.08},
            {x + w * 0.62, y + h * 0.06},
            {x + w * 0.74, y + h * 0.3},
            {x + w * 0.9, y + h * 0.38},
            {x + w * 0.96, y + h * 0.7},
            {x + w * 0.84, y + h * 0.92},
            {x + w * 0.2, y + h * 0.94}})
        .fill(col)
        .stroke(hex(0x9fb8d0), 3)
        .clear();
    c.ellipse(x + w * 0.45, y + h * 0.35, w * 0.14, h * 0.1).fill(pal::white.alpha(0.7)).clear();
}

// The waterside of the honeymoon levels: sky down to the far shore at 650, water from there to
// the bank at 408 (the animated water band lies over exactly that strip), and ground below.
// `evening` gives the warmer light of the love-meter level.
inline void waterside(Canvas& c, bool evening, const Rgb& ground, const Rgb& groundDark) {
    const Rgb skyTop = evening ? hex(0xFFB37A) : hex(0x8FD3FF);
    const Rgb skyLow = evening ? hex(0xFFE3B0) : hex(0xE6F6FF);
    c.rect(0, 0, 1024, Y(640)).fillVertical(skyTop, skyLow, 0, Y(640)).clear();
    // Far hills on the other shore.
    c.blob({{-40, Y(640)},
            {80, Y(700)},
            {220, Y(676)},
            {360, Y(716)},
            {520, Y(680)},
            {700, Y(722)},
            {860, Y(684)},
            {1070, Y(712)},
            {1070, Y(630)},
            {-40, Y(630)}})
        .fill(evening ? hex(0xC98BB0) : hex(0x9CC7A8))
        .clear();
    c.blob({{-40, Y(646)},
            {140, Y(672)},
            {300, Y(656)},
            {480, Y(684)},
            {640, Y(660)},
            {820, Y(680)},
            {1070, Y(660)},
            {1070, Y(636)},
            {-40, Y(636)}})
        .fill(evening ? hex(0xA8709A) : hex(0x6FB389))
        .clear();
    // Water.
    c.rect(0, Y(650), 1024, 650 - 400)
        .fillVertical(evening ? hex(0x8FC2E8) : hex(0x9ADCF5),
                      evening ? hex(0x3F7FC0) : hex(0x3C9AD8), Y(650), Y(400))
        .clear();
    for (int i = 0; i < 14; ++i) {
        const double x = 40 + (i * 173) % 960, y = Y(430 + (i * 67) % 200);
        c.ellipse(x, y, 30 + (i % 3) * 12, 3).fill(pal::white.alpha(0.45)).clear();
    }
    // The bank and the ground.
    c.blob({{-40, Y(414)},
            {160, Y(404)},
            {360, Y(418)},
            {560, Y(402)},
            {760, Y(416)},
            {1070, Y(404)},
            {1070, 800},
            {-40, 800}})
        .fillVertical(ground, groundDark, Y(420), 768)
        .clear();
    c.rect(0, Y(410), 1024, 6).fill(hex(0xE8D9A8, 0.8)).clear();
}

}  // namespace art::l38
