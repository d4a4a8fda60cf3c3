// Pictures of the packing level: the bedroom with the built-in wardrobe, the bed, the open bag
// and the shoes on the floor, the two sliding glass doors, the wife's thought bubble, and the 56
// things in the wardrobe. The wardrobe's inside runs from x 140 to 1020 and y 275 to 755; each
// door (452 x 480) covers one half of it. Clothes hang from rails at the heights where their
// pictures' hooks end, and the rows of suits, trousers, t-shirts, shorts and purses overlap as
// they are hung, with transparent gaps around hooks, sleeves and handles.
// Every wardrobe item is picked by the red channel of its pixels, so each one ends with
// ensureRed(): dark cloth keeps a little red.
#include <cmath>

#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

using l38::Y;

// Draws the hook first and the bar after it, both relative to top, the upper limit of the hook's
// box. With top = 1, as the garments below pass it, the hook peaks at y 2, the bar's apex is at y
// 13 and its lower edge at y 25. Garments call this before painting their cloth, so the cloth
// hides the bar and leaves the hook showing.
void hanger(Canvas& c, double cx, double top, double half) {
    cairo_t* cr = c.cr();
    // The arc goes straight into the cairo context, and cairo_arc joins itself by a line to a
    // current point if one is left over. Clearing first keeps the hook from trailing a stray line
    // from an earlier shape.
    c.clear();
    // Angles grow clockwise here because y points down: from 3.3 (left, a little above the centre)
    // over the top to 6.6 (right, a little below it). The line that follows brings the wire back
    // to the middle, so the hook is open on the left.
    cairo_arc(cr, cx, top + 6, 5, 3.3, 6.6);
    cairo_line_to(cr, cx, top + 14);
    c.stroke(pal::steel.darker(0.2), 2.5).clear();
    c.polygon({{cx, top + 12}, {cx + half, top + 24}, {cx - half, top + 24}})
        .stroke(pal::wood.darker(0.1), 3.5)
        .clear();
}

// Built in layers from back to front: hanger, jacket, shirt, tie, lapels, then buttons and pocket.
// Later pieces cover the edges of earlier ones, so the order matters more than the exact corner
// points.
void suit(Canvas& c, const Rgb& col) {  // 100 x 170
    hanger(c, 50, 1, 42);
    // Jacket and sleeves are one outline. (82, 70) and (18, 70) are the armpits, where the path
    // turns back down. At y 152 the sleeve's inner edge is at x 84 and the body's side near 82.9,
    // closer than the 3 px line is wide, so ink fills the slit and reads as the sleeve's seam.
    c.polygon({{10, 30},
               {34, 24},
               {50, 34},
               {66, 24},
               {90, 30},
               {97, 150},
               {84, 152},
               {82, 70},
               {83, 166},
               {17, 166},
               {18, 70},
               {16, 152},
               {3, 150}})
        .paint(col, pal::ink, 3);
    c.polygon({{34, 24}, {50, 34}, {66, 24}, {58, 90}, {50, 100}, {42, 90}})
        .fill(pal::white)
        .stroke(pal::ink, 2)
        .clear();
    c.polygon({{46, 36}, {54, 36}, {56, 84}, {50, 94}, {44, 84}})
        .fill(pal::coral.darker(0.2))
        .stroke(pal::ink, 1.5)
        .clear();
    // The lapels come after the shirt so that they overlap its side edges. The two are mirror
    // images about x 50 (34 and 66, 44 and 56), so a point moved on one needs its partner moved on
    // the other.
    c.polygon({{34, 24}, {44, 70}, {38, 56}, {28, 30}}).fill(col.darker(0.25)).clear();
    c.polygon({{66, 24}, {56, 70}, {62, 56}, {72, 30}}).fill(col.darker(0.25)).clear();
    // Buttons at y 112 and 132, both below the shirt's tip at y 100, so they sit on cloth.
    for (int k = 0; k < 2; ++k) c.circle(50, 112 + k * 20, 3.5).fill(pal::gold).clear();
    c.rect(62, 124, 14, 3).fill(col.lighter(0.3)).clear();
}

// The waist starts at y 26, just under the hanger's lower edge at y 25, so the wood shows above
// the belt.
void trousers(Canvas& c, const Rgb& col) {  // 84 x 180
    hanger(c, 42, 1, 38);
    // (42, 80) is the top of the gap between the legs. At the hem the legs span x 6 to 36 and 48
    // to 78, leaving 12 px of the picture unpainted between them.
    c.polygon({{10, 26}, {74, 26}, {78, 176}, {48, 176}, {42, 80}, {36, 176}, {6, 176}})
        .paint(col, pal::ink, 3);
    c.rect(10, 26, 64, 10).fill(col.darker(0.2)).stroke(pal::ink, 2).clear();
    c.rect(24, 44, 2, 126).fill(col.lighter(0.25)).clear();
    c.rect(58, 44, 2, 126).fill(col.lighter(0.25)).clear();
}

// k only chooses the print: odd numbers get a star, even ones three stripes. The colour comes
// separately from the caller.
void tshirt(Canvas& c, const Rgb& col, int k) {  // 110 x 120
    hanger(c, 55, 1, 44);
    c.polygon({{34, 24},
               {76, 24},
               {106, 44},
               {96, 64},
               {84, 56},
               {86, 116},
               {24, 116},
               {26, 56},
               {14, 64},
               {4, 44}})
        .paint(col, pal::ink, 3);
    // The neckline goes on after the shirt because it straddles the collar edge: it spans y 20 to
    // 34 while the collar lies at y 24.
    c.ellipse(55, 27, 14, 7).fill(col.darker(0.3)).stroke(pal::ink, 2).clear();
    if (k % 2)
        c.star(55, 80, 16, 7).fill(pal::white.alpha(0.8)).clear();
    else
        for (int s = 0; s < 3; ++s)
            c.rect(27, 70 + s * 14, 56, 5).fill(pal::white.alpha(0.7)).clear();
}

// Coordinates in here are in a 96 px wide space and shrink to 92 on the way out: the hanger's
// centre, x 48, lands on x 46. Heights are unchanged. The push and pop must stay paired, with all
// the drawing between them.
void shorts(Canvas& c, const Rgb& col, int k) {  // 92 x 100 (drawn 96 wide, scaled in)
    c.push().scale(92.0 / 96, 1);
    hanger(c, 48, 1, 38);
    c.polygon({{12, 28}, {84, 28}, {92, 94}, {54, 96}, {48, 56}, {42, 96}, {4, 94}})
        .paint(col, pal::ink, 3);
    c.rect(12, 28, 72, 10).fill(col.darker(0.2)).stroke(pal::ink, 2).clear();
    if (k % 2)
        c.heart(28, 70, 16).fill(pal::white.alpha(0.75)).clear();
    else
        c.rect(6, 82, 84, 5).fill(pal::white.alpha(0.7)).clear();
    c.pop();
}

// k runs from 1 to 5 and indexes cols as k - 1, so a sixth cap needs a sixth colour. It also picks
// the shape: 2 and 5 are brimmed hats, 3 is the woolly one, 1 and 4 have a peak.
void cap(Canvas& c, int k) {  // 76 x 58
    const Rgb cols[] = {pal::coral, pal::gold.darker(0.1), pal::teal, pal::lilac, hex(0xE8D5A8)};
    const Rgb col = cols[k - 1];
    if (k == 2 || k == 5) {  // sun hats with a wide brim
        c.ellipse(38, 42, 36, 13).paint(col, pal::ink, 3);
        // The crown stands on the brim and the ribbon is painted last, hiding part of the crown's
        // lower front.
        c.blob({{20, 42}, {22, 18}, {38, 10}, {54, 18}, {56, 42}})
            .paint(col.lighter(0.1), pal::ink, 3);
        c.rect(21, 32, 34, 7).fill(k == 2 ? pal::rose : pal::leaf).clear();
    } else if (k == 3) {  // a woolly hat with a bobble
        c.blob({{12, 50}, {14, 24}, {38, 12}, {62, 24}, {64, 50}}).paint(col, pal::ink, 3);
        // The cuff covers y 42 to 55 and so hides the crown's base at y 50; the bobble in turn
        // covers its top.
        c.roundRect(10, 42, 56, 13, 5).paint(col.darker(0.2), pal::ink, 2.5);
        c.circle(38, 9, 7).paint(pal::white, pal::ink, 2);
    } else {  // caps with a peak
        // The crown is centred on x 34 rather than on the picture's middle, 38, to leave room for
        // the peak, which reaches x 74.
        c.blob({{10, 44}, {12, 20}, {34, 8}, {56, 20}, {58, 44}}).paint(col, pal::ink, 3);
        c.polygon({{50, 40}, {74, 44}, {72, 52}, {48, 50}}).paint(col.darker(0.2), pal::ink, 2.5);
        c.circle(34, 9, 3).fill(pal::white).clear();
        if (k == 4)
            c.star(30, 30, 8, 3.5).fill(pal::white).clear();
        else
            c.rect(12, 36, 44, 4).fill(pal::white).clear();
    }
}

// The pair hangs at x 12 and 34, evenly about the middle of the 46 px picture. k selects the gem's
// shape and colour together, and a value other than 1 or 2 falls through to the round one, so gems
// is not read past its end.
void earring(Canvas& c, int k) {  // 46 x 58, a pair
    const Rgb gems[] = {pal::rose, pal::sky, pal::leaf};
    cairo_t* cr = c.cr();
    for (int s = 0; s < 2; ++s) {
        const double x = 12 + s * 22;
        c.clear();
        cairo_arc(cr, x, 8, 5, 3.1, 6.3);
        c.stroke(pal::gold.darker(0.2), 2.5).clear();
        c.rect(x - 1, 13, 2, 12).fill(pal::gold.darker(0.2)).clear();
        if (k == 1)
            c.heart(x, 36, 20).paint(gems[0], pal::ink, 2);
        else if (k == 2)
            c.polygon({{x, 24}, {x + 8, 38}, {x, 54}, {x - 8, 38}}).paint(gems[1], pal::ink, 2);
        else
            c.circle(x, 36, 9).paint(gems[2], pal::ink, 2);
        c.circle(x - 3, 33, 2.5).fill(pal::white.alpha(0.8)).clear();
    }
}

void boyShoes(Canvas& c, int k) {  // 86 x 52, a pair seen from the side
    c.inset(8);  // the soles' curves swing out past their end points
    const Rgb cols[] = {hex(0x5A3A22), pal::ink, pal::sky.darker(0.2), pal::coral, pal::gray};
    const Rgb col = cols[k - 1];
    for (int s = 1; s >= 0; --s) {
        const double dx = s * 8, dy = s * -8;
        c.blob({{4 + dx, 44 + dy},
                {6 + dx, 24 + dy},
                {30 + dx, 20 + dy},
                {48 + dx, 28 + dy},
                {74 + dx, 34 + dy},
                {78 + dx, 46 + dy}})
            .paint(s ? col.darker(0.15) : col, pal::ink, 2.5);
        c.rect(4 + dx, 44 + dy, 74, 5).fill(k >= 3 ? pal::white : col.darker(0.4)).clear();
        if (k >= 3)
            for (int l = 0; l < 3; ++l)
                c.rect(30 + dx + l * 8, 24 + dy + l * 2, 5, 2).fill(pal::white).clear();
    }
}

void clothStack(Canvas& c, int k) {  // 62 x 58
    c.inset();  // outlines whole at the picture's edges
    const Rgb sets[3][4] = {{pal::sky, pal::coral, pal::gold, pal::mint},
                            {pal::lilac, pal::pink, pal::teal, pal::cream},
                            {pal::orange, pal::leaf, pal::rose, pal::steel}};
    for (int l = 0; l < 4; ++l) {
        const double y = 44 - l * 13, w = 56 - (l % 2) * 4;
        c.roundRect(31 - w / 2, y, w, 13, 5).paint(sets[k - 1][l], pal::ink, 2);
        c.rect(31 - w / 2 + 4, y + 5, w - 8, 2).fill(pal::white.alpha(0.5)).clear();
    }
}

void goggles(Canvas& c, int k) {  // 68 x 32, sunglasses
    const Rgb frames[] = {pal::coral, pal::ink, pal::gold.darker(0.2), pal::rose, pal::teal};
    const Rgb lens = k % 2 ? hex(0x4A3050, 0.9) : hex(0x7A4A20, 0.85);
    cairo_t* cr = c.cr();
    for (int s = 0; s < 2; ++s) {
        const double x = 18 + s * 32;
        if (k == 3)
            c.circle(x, 17, 12).fill(lens).stroke(frames[k - 1], 3.5).clear();
        else
            c.roundRect(x - 14, 6, 28, 22, 8).fill(lens).stroke(frames[k - 1], 3.5).clear();
        c.rect(x - 8, 10, 5, 5).fill(pal::white.alpha(0.6)).clear();
    }
    c.clear();
    cairo_move_to(cr, 30, 13);
    cairo_curve_to(cr, 32, 8, 36, 8, 38, 13);
    c.stroke(frames[k - 1], 3).clear();
    // The stubs of the arms, ending short of the picture's edges.
    c.rect(2, 9, 3, 4).fill(frames[k - 1]).clear();
    c.rect(63, 9, 3, 4).fill(frames[k - 1]).clear();
}

void purse(Canvas& c, const Rgb& col, int k) {  // 68 x 66 (drawn 72 wide, scaled in)
    c.inset();  // outlines whole at the picture's edges
    c.push().scale(68.0 / 72, 1);
    cairo_t* cr = c.cr();
    c.clear();
    cairo_arc(cr, 36, 28, 18, 3.14159, 6.28318);
    c.stroke(pal::ink, 7).stroke(col.darker(0.25), 4).clear();
    c.blob({{8, 30}, {64, 30}, {68, 58}, {60, 64}, {12, 64}, {4, 58}}).paint(col, pal::ink, 3);
    c.rect(8, 34, 56, 8).fill(col.darker(0.2)).clear();
    c.circle(36, 40, 4).paint(pal::gold, pal::ink, 1.5);
    if (k % 2) c.heart(36, 54, 12).fill(pal::white.alpha(0.7)).clear();
    c.pop();
}

void necklace(Canvas& c, int k) {  // 80 x 72
    const Rgb beads[] = {pal::white, pal::rose, pal::sky, pal::gold, pal::mint};
    cairo_t* cr = c.cr();
    c.clear();
    cairo_move_to(cr, 8, 4);
    cairo_curve_to(cr, 8, 54, 72, 54, 72, 4);
    c.stroke(pal::gold.darker(0.25), 3).clear();
    // Beads are placed by working out the chain's Bezier curve by hand, so the numbers 8, 72, 4
    // and 54 must match the cairo_curve_to call above. For b = 4, t is 0.5 and the bead lands on
    // (40, 41.5), the lowest point of the chain.
    for (int b = 0; b < 9; ++b) {
        // The half step keeps beads off the chain's ends; the first one sits near y 12. Steps are
        // even in t and not in length, so beads are about 14 px apart near the ends and about 11
        // at the bottom.
        const double t = (b + 0.5) / 9;
        const double u = 1 - t;
        const double x = u * u * u * 8 + 3 * u * u * t * 8 + 3 * u * t * t * 72 + t * t * t * 72;
        const double y = u * u * u * 4 + 3 * u * u * t * 54 + 3 * u * t * t * 54 + t * t * t * 4;
        c.circle(x, y, 4).paint(beads[k - 1], pal::ink, 1.5);
    }
    // The pendant hangs under the middle bead and is drawn after it, overlapping its lower rim:
    // the diamond starts at y 44, the bead ends at y 45.5.
    if (k == 2 || k == 4)
        c.heart(40, 56, 20).paint(pal::berry, pal::ink, 2);
    else
        c.polygon({{40, 44}, {50, 56}, {40, 70}, {30, 56}})
            .paint(k == 5 ? pal::leaf : pal::sky, pal::ink, 2);
}

// Far shoe first, as with the men's pair. The corner at (18, 40) is the arch between sole and
// heel, and the space under it stays unpainted. Odd k adds a white dot near the toe.
void girlShoes(Canvas& c, int k) {  // 80 x 58, a pair of heels or sandals
    const Rgb cols[] = {pal::rose, pal::berry, pal::gold, pal::plum, pal::coral};
    const Rgb col = cols[k - 1];
    for (int s = 1; s >= 0; --s) {
        const double dx = s * 8, dy = s * -8;
        c.polygon({{6 + dx, 28 + dy},
                   {14 + dx, 22 + dy},
                   {26 + dx, 36 + dy},
                   {68 + dx, 44 + dy},
                   {70 + dx, 52 + dy},
                   {22 + dx, 52 + dy},
                   {18 + dx, 40 + dy},
                   {12 + dx, 52 + dy},
                   {8 + dx, 52 + dy}})
            .paint(s ? col.darker(0.15) : col, pal::ink, 2.5);
        if (k % 2) c.circle(60 + dx, 43 + dy, 4).fill(pal::white).clear();
    }
}

// The wardrobe items by name, with the drawings above.
void items(Output& out) {
    // The one path by which an item becomes a file: draw, correct the red, write. ensureRed() has
    // to follow the last stroke and come before the write, or some pixels would be saved
    // uncorrected. drawIt runs at once, so the lambdas below may capture k and the colour tables
    // by reference.
    auto emit = [&](const std::string& name, int w, int h, auto&& drawIt) {
        Canvas c(w, h);
        drawIt(c);
        c.ensureRed();
        out.png(name, c);
    };
    const Rgb suits[] = {hex(0x2B3A67), hex(0x4A4A52), hex(0x7A4A2A), hex(0x5E7BA8), hex(0x8A2340)};
    const Rgb pants[] = {hex(0xC9A86A), hex(0x2A2A30), hex(0x34508A), hex(0x808890), hex(0x6E4A30)};
    const Rgb shirts[] = {pal::coral, pal::sun, pal::mint, pal::sky, pal::lilac};
    const Rgb shortCols[] = {pal::orange, pal::teal, pal::pink, hex(0x6AA8E0), pal::leaf};
    const Rgb purses[] = {pal::berry, pal::gold, hex(0x8A5A3A), pal::rose, pal::plum};
    // The five tables above and the ones inside the drawing functions are read at k - 1, so
    // raising the limit means extending them all. Ten kinds in five versions plus two kinds in
    // three make the 56 items.
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        emit("level_cap_" + n + ".png", 76, 58, [&](Canvas& c) { cap(c, k); });
        emit("boy_shooes_" + n + ".png", 86, 52, [&](Canvas& c) { boyShoes(c, k); });
        // The width and height given here must agree with the coordinates inside the drawing
        // function, which are fixed and do not adapt to the canvas.
        emit("shuits_" + n + ".png", 100, 170, [&](Canvas& c) { suit(c, suits[k - 1]); });
        emit("boy_pents_" + n + ".png", 84, 180, [&](Canvas& c) { trousers(c, pants[k - 1]); });
        emit("t_shirt_" + n + ".png", 110, 120, [&](Canvas& c) { tshirt(c, shirts[k - 1], k); });
        emit("short_" + n + ".png", 92, 100, [&](Canvas& c) { shorts(c, shortCols[k - 1], k); });
        emit("gogles_" + n + ".png", 68, 32, [&](Canvas& c) { goggles(c, k); });
        emit("purs_" + n + ".png", 68, 66, [&](Canvas& c) { purse(c, purses[k - 1], k); });
        emit("neclesh_" + n + ".png", 80, 72, [&](Canvas& c) { necklace(c, k); });
        emit("girl_shooes_" + n + ".png", 80, 58, [&](Canvas& c) { girlShoes(c, k); });
        // Earrings and cloth stacks exist in three versions only; a fourth stack would read beyond
        // its colour table.
        if (k <= 3) {
            emit("level_earring_" + n + ".png", 46, 58, [&](Canvas& c) { earring(c, k); });
            emit("cloth_stack_" + n + ".png", 62, 58, [&](Canvas& c) { clothStack(c, k); });
        }
    }
}

// Writes four separate pictures. In the background, heights go through Y(), which counts up from
// the bottom: Y(250) with a height of 250 ends at the lower edge, 768. The bed, bag and shoes use
// plain coordinates from their own top left corner.
void room(Output& out) {
    Canvas bg(1024, 768);
    // Wall and floor.
    bg.rect(0, 0, 1024, Y(250)).fillVertical(hex(0xFFE3C8), hex(0xFFD0B0), 0, Y(250)).clear();
    // Wallpaper dots fill only the strip left of the wardrobe. The last ones, at x 130, are half
    // covered by its case, which starts at x 128 and is painted later.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 9; ++j)
            bg.circle(20 + i * 44 + (j % 2) * 22, 30 + j * 56, 5).fill(pal::peach).clear();
    bg.rect(0, Y(250), 1024, 250).fillVertical(hex(0xC98B5E), hex(0xA8693A), Y(250), 768).clear();
    for (int i = 0; i < 12; ++i)
        bg.rect(i * 92 + 20, Y(250), 3, 250).fill(hex(0x7A4424, 0.35)).clear();
    // The skirting board straddles the line where wall and floor meet, so it has to come after
    // both.
    bg.rect(0, Y(256), 1024, 10).fill(pal::woodDark).clear();
    // The wardrobe: a wooden case with the inside in shade.
    bg.rect(128, Y(766), 896, 506).paint(pal::wood, pal::ink, 5);
    bg.rect(140, Y(755), 880, 480)
        .fillVertical(hex(0x6A4A3A), hex(0x4E3428), Y(755), Y(275))
        .clear();
    // Upright boards between the columns.
    for (double x : {262.0, 365.0, 583.0, 790.0, 886.0})
        bg.rect(x - 5, Y(755), 10, 480).fill(pal::wood.darker(0.15)).stroke(pal::ink, 2).clear();
    // topY is the surface things stand on; the 8 px board hangs below it. The x limits used below
    // are the faces of the uprights: the one at 262 is 10 px wide, so shelves stop at 257 and
    // start again at 267.
    auto shelf = [&](double x0, double x1, double topY) {
        bg.rect(x0, Y(topY), x1 - x0, 8).fill(pal::wood.lighter(0.1)).stroke(pal::ink, 2).clear();
    };
    for (double y : {650.0, 571.0, 494.0, 429.0, 353.0}) shelf(140, 257, y);
    for (double y : {655.0, 579.0, 496.0, 426.0, 359.0, 294.0}) shelf(267, 360, y);
    shelf(370, 578, 293);
    shelf(588, 785, 366);
    shelf(588, 785, 287);
    for (double y : {628.0, 545.0, 471.0, 385.0, 300.0}) {
        // Each hook is 62 px above its listed height, for example 628 gives 690.
        bg.circle(836, Y(y + 62), 4).fill(pal::gold).clear();  // necklace hooks
    }
    for (double y : {640.0, 559.0, 481.0, 398.0, 305.0}) shelf(891, 1015, y);
    // Hanging rails.
    auto rail = [&](double x0, double x1, double y) {
        // y is the middle of the rail: 3 px above it and 3 below, 7 in all.
        bg.rect(x0, Y(y) - 3, x1 - x0, 7).fill(pal::steel.lighter(0.2)).stroke(pal::ink, 2).clear();
    };
    rail(370, 578, 744);
    rail(370, 578, 568);
    rail(588, 785, 716);
    rail(588, 785, 567);
    // The top and bottom boards are painted after the uprights to hide their cut ends. The inside
    // starts at Y(755), 13 px from the top, and this board reaches down to 14; the lower one
    // likewise covers the end at Y(275).
    bg.rect(128, Y(770), 896, 16).fill(pal::woodDark).stroke(pal::ink, 3).clear();
    bg.rect(128, Y(276), 896, 10).fill(pal::woodDark).stroke(pal::ink, 3).clear();
    // A framed picture of the couple on the wall beside it.
    bg.roundRect(20, Y(740), 90, 110, 6).paint(pal::gold, pal::ink, 4);
    bg.rect(30, Y(730), 70, 90).fill(pal::sky.lighter(0.3)).clear();
    bg.heart(65, Y(685), 40).fill(pal::rose).clear();
    out.png("level_4_bg.png", bg);

    // The bed at (115, 126), running off the left edge.
    Canvas bed(260, 190);
    bed.roundRect(150, 4, 100, 150, 16)
        .fillVertical(pal::wood.lighter(0.15), pal::wood, 4, 154)
        .stroke(pal::ink, 4)
        .clear();
    // Mattress, blanket and frame begin at x -20, so their left corners and outlines fall outside
    // the canvas and the bed looks as if it went on past the edge.
    bed.roundRect(-20, 80, 260, 80, 14).fill(pal::white).stroke(pal::ink, 4).clear();
    bed.roundRect(-20, 96, 220, 70, 14)
        .fillVertical(pal::pink, pal::rose, 96, 166)
        .stroke(pal::ink, 4)
        .clear();
    bed.ellipse(180, 88, 40, 18).paint(pal::cream, pal::ink, 3);
    for (int k = 0; k < 5; ++k) bed.heart(20 + k * 38, 130, 16).fill(pal::white.alpha(0.5)).clear();
    // The frame comes after the bedding to cover its lower edges at y 160 and 166. Only a right
    // leg is drawn, because the left end is out of view.
    bed.rect(-20, 160, 270, 18).fill(pal::woodDark).stroke(pal::ink, 3).clear();
    bed.rect(230, 176, 14, 14).fill(pal::woodDark).stroke(pal::ink, 2).clear();
    out.png("level_4_bed.png", bed);

    // The open bag at (564, 61): a suitcase with its lid up; things are dropped at (569, 96),
    // just inside its mouth.
    Canvas bag(200, 120);
    bag.polygon({{20, 4}, {180, 4}, {190, 50}, {10, 50}})
        .fillVertical(pal::coral.lighter(0.2), pal::coral, 4, 50)
        .stroke(pal::ink, 4)
        .clear();
    bag.roundRect(30, 12, 140, 30, 6)
        .fill(pal::cream.darker(0.05))
        .stroke(pal::coral.darker(0.3), 2)
        .clear();
    // The body overlaps the lid by 2 px so no gap shows at the hinge. The dark mouth is painted
    // next, over that seam, and makes the case look open.
    bag.roundRect(6, 48, 188, 66, 12)
        .fillVertical(pal::coral, pal::coral.darker(0.25), 48, 114)
        .stroke(pal::ink, 4)
        .clear();
    bag.roundRect(16, 44, 168, 22, 8).fill(hex(0x5A2A20)).stroke(pal::ink, 3).clear();
    bag.rect(40, 70, 8, 40).fill(pal::gold).clear();
    bag.rect(152, 70, 8, 40).fill(pal::gold).clear();
    out.png("open_bag.png", bag);

    Canvas shoes(120, 50);
    // Each shoe is 52 px wide and the second is shifted by 54, so they stand side by side without
    // overlapping.
    for (int s = 0; s < 2; ++s) {
        const double x = 6 + s * 54;
        shoes.blob({{x, 42}, {x + 2, 22}, {x + 22, 18}, {x + 50, 30}, {x + 52, 44}})
            .paint(s ? pal::sky : pal::sky.darker(0.1), pal::ink, 3);
        shoes.rect(x, 40, 52, 6).fill(pal::white).stroke(pal::ink, 1.5).clear();
    }
    out.png("level_4_bg_shooes.png", shoes);
}

void doorAndBubble(Output& out) {
    // A frosted glass door in a wooden frame, 452 x 480, a little wider than the 437 px between
    // the two closed places so that each door covers every item of its half; the grip is on the
    // outer edge (mirrored for the left door).
    Canvas d(452, 480);
    d.rect(4, 4, 444, 472).fill(pal::wood).stroke(pal::ink, 5).clear();
    d.rect(22, 22, 408, 436)
        .fillVertical(hex(0xD8EEF8, 0.86), hex(0xB8D8EA, 0.9), 22, 458)
        .stroke(pal::woodDark, 3)
        .clear();
    for (int k = 0; k < 3; ++k) {
        const double x = 60 + k * 70;
        d.polygon({{x, 40}, {x + 26, 40}, {x - 60, 440}, {x - 86, 440}})
            .fill(pal::white.alpha(0.35))
            .clear();
    }
    d.polygon({{60, 40}, {90, 40}, {60, 80}}).fill(pal::white.alpha(0.2)).clear();
    // Grip and groove are both centred on y 240, half the door's height, so they stay level when
    // the picture is mirrored.
    d.roundRect(404, 170, 16, 140, 8).paint(pal::wood.darker(0.15), pal::ink, 3);
    d.roundRect(408, 186, 8, 108, 4).fill(pal::woodDark).clear();
    for (int k = 0; k < 4; ++k)
        d.heart(110 + k * 70, 250 + (k % 2) * 30, 22).fill(pal::white.alpha(0.4)).clear();
    out.png("slader_glass_door.png", d);

    // The thought bubble, 180 x 160, anchored at (0.6, 0) at design x 95: its left 13 px lie
    // off screen, so the cloud and the little puffs that lead down to the wife's head at the
    // bottom left start 18 px in; the wanted item sits at (90, 69) from the top.
    Canvas b(180, 160);
    // The cloud's points span y 6 to 132, which puts its middle at y 69, the height of the wanted
    // item.
    b.blob({{20, 70},
            {28, 28},
            {64, 10},
            {102, 6},
            {144, 18},
            {170, 50},
            {168, 96},
            {140, 124},
            {98, 132},
            {56, 126},
            {26, 108}})
        .fill(pal::white)
        .stroke(hex(0x9FB8D0), 4)
        .clear();
    b.circle(36, 139, 9).fill(pal::white).stroke(hex(0x9FB8D0), 3).clear();
    // The smaller puff ends just inside the picture: 153 + 5 plus half the line's width is 159.5
    // of 160.
    b.circle(24, 153, 5).fill(pal::white).stroke(hex(0x9FB8D0), 3).clear();
    out.png("level_4_PoPoup.png", b);
}

}  // namespace

// The drawing functions are in the unnamed namespace and cannot be reached from other files, so
// they have to be registered here.
REGISTER_ART("level4-items", items);
REGISTER_ART("level4-room", room);
REGISTER_ART("level4-door-bubble", doorAndBubble);

}  // namespace art
