// Pictures of the kitchen level. The kitchen items stand on their bottom centre (the level
// anchors them at (0.5, 0)): the shelf board of the background has its top at y 440, where
// items 0-9 stand, and the counter of the front table is deep enough for items 10-19 between
// y 190 and 255. The pan's bowl is 32 px left of its picture's centre, where the oil, egg,
// omelette and bread are placed; the clock's dial centre is (57, 50) in its own space.
#include <cmath>

#include "tools/images/registry.h"

namespace art {

namespace {

// Turns a height above the floor of the 768-high screen into a canvas row counted from the top, so
// the shelf top at 440 becomes row 328. A shape's row is its upper edge and its height runs
// downwards: a rect at Y(440) that is 14 high covers design heights 440 down to 426.
double Y(double designY) {
    return 768 - designY;
}

// Paints two full-screen pictures, the opaque backdrop and the counter. Within each, later shapes
// cover earlier ones, so the order of the blocks decides what stays visible.
void kitchen(Output& out) {
    Canvas bg(1024, 768);
    bg.floodVertical(hex(0xFFF0C8), hex(0xFFE0A8));
    // Tiles are 52 wide on a pitch of 54, and the backdrop colour shows through as 2 px joints.
    // Twenty columns reach 1078, past the right edge at 1024, and seven rows reach row 584; the
    // floor painted later from row 468 hides the lowest ones.
    for (int i = 0; i < 20; ++i)  // tiles
        for (int j = 0; j < 7; ++j)
            bg.rect(i * 54, Y(560) + j * 54, 52, 52)
                .fill(j % 2 == i % 2 ? hex(0xFFF8E6) : hex(0xFFE9C4))
                .clear();
    // Window with a sunny garden.
    bg.roundRect(800, Y(690), 180, 150, 10).paint(pal::wood, pal::ink, 5);
    bg.rect(812, Y(678), 156, 126).fillVertical(pal::sky, pal::mint, Y(678), Y(552)).clear();
    bg.circle(930, Y(650), 18).fill(pal::sun).clear();
    bg.rect(887, Y(678), 6, 126).fill(pal::wood).clear();
    // Upper cupboards.
    bg.rect(40, 0, 700, Y(620)).paint(hex(0xE6A15C), pal::ink, 4);
    // Five doors on a pitch of 138 leave 12 px gaps, and the last ends at 56 + 552 + 126 = 734,
    // inside the cupboard's edge at 740. Even doors have the knob near their right side and odd
    // ones near their left, so doors 0 and 1 open as a pair with knobs at 166 and 210.
    for (int k = 0; k < 5; ++k) {
        bg.rect(56 + k * 138, 14, 126, Y(620) - 28).paint(hex(0xF2B872), pal::ink, 3);
        bg.circle(56 + k * 138 + (k % 2 ? 16 : 110), Y(660), 5).fill(pal::gold);
    }
    // The shelf the jars stand on (top at 440).
    bg.rect(262, Y(440), 500, 14).paint(pal::woodDark, pal::ink, 3);
    // The brackets begin at 426, which is the shelf top of 440 less its thickness of 14. Moving or
    // thickening the board means changing these heights as well.
    for (double x : {290.0, 734.0})
        bg.polygon({{x - 8, Y(426)}, {x + 8, Y(426)}, {x, Y(400)}})
            .paint(pal::woodDark, pal::ink, 2);
    // Floor behind the counter.
    bg.rect(0, Y(300), 1024, 300).fillVertical(hex(0xD9B38C), hex(0xC29670), Y(300), 768).clear();
    out.png("Background.png", bg);

    // The counter across the front: top surface 190-255, cupboards below.
    Canvas ft(1024, 768);
    // The surface is drawn down to 185, where the cupboard front starts, so the two meet without a
    // gap and the items' range of 190 to 255 lies wholly on it.
    ft.polygon({{0, Y(255)}, {1024, Y(255)}, {1024, Y(185)}, {0, Y(185)}})
        .fillVertical(hex(0xF7EDE4), hex(0xE0CFC0), Y(255), Y(185))
        .stroke(pal::ink, 4)
        .clear();
    ft.rect(0, Y(185), 1024, 185).fill(hex(0xC2703E)).stroke(pal::ink, 4).clear();
    // Six doors of 156 on a pitch of 168 run from 14 to 1010, leaving 14 px free at either side.
    // Each handle is centred on its door: 70 + 22 equals 14 + 78.
    for (int k = 0; k < 6; ++k) {
        ft.roundRect(14 + k * 168, Y(170), 156, 150, 10).paint(hex(0xD98A4E), pal::ink, 3);
        ft.roundRect(70 + k * 168, Y(160), 44, 10, 5).paint(pal::gold, pal::ink, 2);
    }
    out.png("Front_Table.png", ft);
}

// Draws a small item standing on (w / 2, h): each lambda gets the canvas and its size.
void items(Output& out) {
    {
        Canvas c(36, 38);  // mango
        c.inset();
        c.blob({{18, 6}, {32, 14}, {30, 32}, {16, 36}, {5, 26}, {6, 12}})
            .paint(pal::orange, pal::ink, 2.5);
        c.ellipse(22, 5, 7, 3).fill(pal::leaf);
        c.ellipse(12, 16, 4, 6).fill(pal::sun.alpha(0.6));
        out.png("Mango.png", c);
    }
    {
        Canvas c(28, 50);  // salt shaker
        c.roundRect(4, 12, 20, 36, 6).paint(pal::white, pal::ink, 2.5);
        c.roundRect(5, 3, 18, 12, 5).paint(pal::steel, pal::ink, 2.5);
        c.text("S", Font::SansBold, 14, 14, 32, pal::sky);
        out.png("Salt.png", c);
    }
    {
        Canvas c(30, 66);  // oil bottle
        c.inset();
        c.blob({{11, 20}, {19, 20}, {26, 34}, {26, 62}, {4, 62}, {4, 34}})
            .paint(pal::gold.alpha(0.85), pal::ink, 2.5);
        c.rect(11, 6, 8, 16).paint(pal::gold.lighter(0.3), pal::ink, 2);
        c.rect(10, 2, 10, 6).paint(pal::leaf, pal::ink, 2);
        c.roundRect(7, 40, 16, 14, 3).fill(pal::white);
        c.text("OIL", Font::SansBold, 7, 15, 47, pal::ink);
        out.png("Oil.png", c);
    }
    {
        Canvas c(34, 46);  // honey jar
        c.roundRect(3, 12, 28, 32, 8).paint(pal::orange.lighter(0.2), pal::ink, 2.5);
        c.rect(6, 4, 22, 10).paint(pal::coral, pal::ink, 2);
        c.blob({{8, 12}, {26, 12}, {24, 20}, {17, 24}, {10, 20}}).fill(pal::gold);
        out.png("Honey.png", c);
    }
    {
        Canvas c(38, 52);  // ice-cream powder box
        c.rect(3, 4, 32, 46).paint(pal::pink, pal::ink, 2.5);
        c.circle(19, 20, 8).fill(pal::cream);
        c.polygon({{13, 24}, {25, 24}, {19, 40}}).fill(pal::orange.lighter(0.3));
        out.png("Icream_Powder.png", c);
    }
    {
        Canvas c(28, 60);  // ketchup
        c.inset(4);
        c.blob({{9, 14}, {19, 14}, {25, 30}, {25, 58}, {3, 58}, {3, 30}})
            .paint(hex(0xE0302A), pal::ink, 2.5);
        c.rect(10, 3, 8, 12).paint(pal::white, pal::ink, 2);
        c.roundRect(6, 34, 16, 12, 3).fill(pal::white);
        out.png("Cauchup.png", c);
    }
    {
        Canvas c(38, 54);  // bread packet
        c.inset(4);
        c.blob({{6, 8}, {32, 8}, {35, 30}, {33, 52}, {5, 52}, {3, 30}})
            .paint(pal::sky.lighter(0.4), pal::ink, 2.5);
        c.rect(10, 4, 18, 6).paint(pal::coral, pal::ink, 2);
        c.roundRect(9, 20, 20, 20, 6).fill(hex(0xE8B066));
        out.png("Breadpacket.png", c);
    }
    {
        Canvas c(38, 48);  // chocolate box
        c.rect(3, 4, 32, 42).paint(hex(0x7B4A2E), pal::ink, 2.5);
        c.rect(3, 16, 32, 10).fill(pal::gold);
        out.png("Chocolate.png", c);
    }
    {
        Canvas c(36, 60);  // milk carton
        c.polygon({{4, 16}, {18, 4}, {32, 16}, {32, 58}, {4, 58}}).paint(pal::white, pal::ink, 2.5);
        c.rect(4, 30, 28, 14).fill(pal::sky);
        c.text("MILK", Font::SansBold, 7, 18, 37, pal::white);
        out.png("Milk_Box.png", c);
    }
    {
        Canvas c(98, 72);  // bread machine (a toaster)
        c.inset();
        c.roundRect(4, 14, 90, 56, 16).paint(pal::coral.lighter(0.2), pal::ink, 3);
        c.roundRect(22, 8, 20, 10, 3).paint(hex(0xC9873A), pal::ink, 2);
        c.roundRect(56, 8, 20, 10, 3).paint(hex(0xC9873A), pal::ink, 2);
        c.rect(80, 30, 12, 6).paint(pal::steel, pal::ink, 2);
        c.roundRect(14, 36, 56, 8, 4).fill(pal::white.alpha(0.4));
        out.png("Bread_Machin.png", c);
    }
    {
        Canvas c(84, 52);  // bowl
        c.inset();
        c.blob({{4, 12}, {80, 12}, {70, 42}, {42, 50}, {14, 42}}).paint(pal::sky, pal::ink, 3);
        c.ellipse(42, 12, 38, 7).paint(pal::sky.lighter(0.3), pal::ink, 3);
        out.png("Bowal.png", c);
    }
    {
        Canvas c(52, 28);  // butter on its dish
        c.inset();
        c.ellipse(26, 22, 24, 5).paint(pal::white, pal::ink, 2.5);
        c.rect(10, 6, 32, 14).paint(pal::sun.lighter(0.3), pal::ink, 2.5);
        out.png("Butter.png", c);
    }
    {
        Canvas c(102, 42);  // a stack of plates
        c.inset();
        for (int k = 0; k < 4; ++k)
            c.ellipse(51, 34 - k * 7, 48, 7).paint(k % 2 ? pal::white : pal::cream, pal::ink, 2.5);
        out.png("Dishes.png", c);
    }
    {
        Canvas c(52, 44);  // a cup of tea on its saucer
        c.inset();
        c.ellipse(24, 38, 22, 5).paint(pal::white, pal::ink, 2.5);
        c.blob({{6, 12}, {40, 12}, {37, 30}, {23, 36}, {9, 30}}).paint(pal::white, pal::ink, 2.5);
        c.ellipse(23, 12, 17, 4).fill(hex(0xB8733A)).stroke(pal::ink, 2);
        c.clear();
        cairo_arc(c.cr(), 42, 20, 7, -1.6, 1.6);
        c.stroke(pal::ink, 5).stroke(pal::white, 2.5).clear();
        c.heart(23, 24, 9).fill(pal::rose);
        out.png("tea.png", c);
    }
    {
        Canvas c(82, 52);                                        // a basket of vegetables
        c.circle(24, 20, 13).paint(hex(0xE0302A), pal::ink, 2);  // tomato
        c.polygon({{44, 30}, {70, 4}, {76, 10}, {50, 34}})
            .paint(pal::orange, pal::ink, 2);                // carrot
        c.circle(56, 24, 12).paint(pal::leaf, pal::ink, 2);  // cabbage
        c.polygon({{4, 28}, {78, 28}, {70, 50}, {12, 50}}).paint(hex(0xC98B4E), pal::ink, 2.5);
        out.png("vegetables.png", c);
    }
    {
        Canvas c(38, 40);  // onion
        c.inset();
        c.blob({{19, 4}, {30, 16}, {33, 28}, {19, 38}, {5, 28}, {8, 16}})
            .paint(hex(0xC77DB0), pal::ink, 2.5);
        c.rect(17, 0, 4, 7).fill(pal::leaf);
        c.clear();
        cairo_move_to(c.cr(), 19, 10);
        cairo_curve_to(c.cr(), 12, 20, 12, 30, 19, 36);
        c.stroke(pal::white.alpha(0.5), 2).clear();
        out.png("onion.png", c);
    }
    {
        Canvas c(92, 62);  // fruit dish
        c.circle(30, 26, 14).paint(hex(0xE0302A), pal::ink, 2);
        c.circle(60, 24, 14).paint(pal::sun, pal::ink, 2);
        c.circle(46, 16, 12).paint(pal::leaf, pal::ink, 2);
        c.blob({{22, 8}, {30, 2}, {36, 10}}).fill(pal::plum);
        c.ellipse(46, 44, 44, 14).paint(pal::white, pal::ink, 2.5);
        c.rect(36, 54, 20, 6).paint(pal::white, pal::ink, 2);
        out.png("fruits_dish.png", c);
    }
    {
        Canvas back(92, 40);  // egg tray, back part with eggs in it
        back.roundRect(2, 14, 88, 24, 6).paint(hex(0xD9C2A0), pal::ink, 2.5);
        for (int k = 0; k < 4; ++k)
            back.ellipse(16 + k * 20, 14, 8, 10).paint(pal::cream, pal::ink, 2);
        out.png("egg_tray_back.png", back);
        Canvas egg(24, 30);
        egg.inset();
        egg.ellipse(12, 16, 10, 13).paint(pal::cream.lighter(0.3), pal::ink, 2.5);
        egg.ellipse(8, 10, 3, 4).fill(pal::white);
        out.png("eggwhole.png", egg);
        Canvas front(92, 18);
        front.roundRect(2, 2, 88, 14, 6).paint(hex(0xC9AE88), pal::ink, 2.5);
        for (int k = 0; k < 4; ++k) front.rect(14 + k * 20, 6, 6, 6).fill(hex(0xB0946E)).clear();
        out.png("egg_tray_front.png", front);
    }
}

void cooking(Output& out) {
    // Stove 300 x 120 at (168, 250); its right burner is under the pan's bowl (x 238).
    Canvas st(300, 120);
    st.roundRect(4, 20, 292, 96, 14).paint(pal::steel.lighter(0.2), pal::ink, 4);
    st.polygon({{10, 24}, {290, 24}, {270, 4}, {30, 4}}).paint(hex(0x4A4A58), pal::ink, 3);
    for (double x : {80.0, 220.0}) st.ellipse(x, 14, 40, 8).paint(hex(0x2B2B38), pal::ink, 2);
    for (int k = 0; k < 4; ++k) st.circle(50 + k * 66, 70, 10).paint(pal::white, pal::ink, 2.5);
    st.roundRect(40, 90, 220, 16, 6).fill(hex(0x4A4A58)).clear();
    out.png("stuv.png", st);

    // Pan 260 x 110 at (270, 311): bowl centred at (98, 66), handle to the right.
    Canvas pan(260, 110);
    pan.roundRect(176, 52, 80, 18, 9).paint(pal::woodDark, pal::ink, 3);
    pan.ellipse(98, 66, 90, 36).paint(hex(0x5C5E6E), pal::ink, 4);
    pan.ellipse(98, 62, 78, 28).fill(hex(0x34363F)).clear();
    out.png("pan.png", pan);
    Canvas rim(260, 110);
    rim.clear();
    cairo_save(rim.cr());
    cairo_translate(rim.cr(), 98, 66);
    cairo_scale(rim.cr(), 90, 36);
    cairo_arc(rim.cr(), 0, 0, 1, 0.05, 3.09);
    cairo_restore(rim.cr());
    rim.stroke(pal::ink, 10).stroke(hex(0x6E7082), 6).clear();
    rim.roundRect(176, 52, 80, 18, 9).paint(pal::woodDark, pal::ink, 3);
    rim.circle(244, 61, 4).fill(pal::ink);
    out.png("pan_Front.png", rim);

    Canvas oil(150, 44);
    oil.ellipse(75, 22, 70, 18).fill(pal::gold.alpha(0.55)).clear();
    oil.ellipse(55, 16, 22, 5).fill(pal::white.alpha(0.5)).clear();
    out.png("pan_oil.png", oil);
    Canvas salt(120, 36);
    for (int i = 0; i < 40; ++i)
        salt.rect(8 + (i * 37) % 104, 6 + (i * 23) % 24, 3, 3).fill(pal::white).clear();
    out.png("pan_salt.png", salt);
    Canvas egg(112, 52);
    egg.blob({{10, 26}, {30, 6}, {70, 4}, {104, 18}, {96, 42}, {56, 48}, {18, 44}})
        .paint(pal::white, pal::ink, 2.5);
    egg.circle(54, 24, 14).paint(pal::orange, pal::ink, 2);
    egg.circle(50, 20, 4).fill(pal::white.alpha(0.7));
    out.png("pan_egg.png", egg);
    Canvas omelette(132, 52);
    omelette.blob({{6, 30}, {30, 8}, {100, 6}, {126, 26}, {108, 46}, {30, 46}})
        .paint(pal::sun, pal::ink, 3);
    for (int k = 0; k < 5; ++k)
        omelette.circle(28 + k * 18, 20 + (k % 2) * 12, 4).fill(pal::leaf).clear();
    for (int k = 0; k < 4; ++k)
        omelette.circle(36 + k * 20, 30 - (k % 2) * 10, 3.5).fill(hex(0xC77DB0)).clear();
    out.png("BoildOmlete.png", omelette);
    Canvas bread(92, 62);
    bread.inset(4);
    bread.blob({{10, 22}, {22, 4}, {46, 2}, {70, 4}, {82, 22}, {80, 58}, {12, 58}})
        .paint(hex(0xD9924A), pal::ink, 3);
    bread.blob({{18, 24}, {28, 12}, {46, 10}, {64, 12}, {74, 24}, {72, 52}, {20, 52}})
        .fill(hex(0xF6D7A0));
    bread.roundRect(30, 26, 34, 14, 4).fill(pal::sun.lighter(0.4));
    out.png("Bread.png", bread);

    // The plate the dishes are served on (shown at half size on the table).
    Canvas dish(200, 84);
    dish.ellipse(100, 44, 96, 36).paint(pal::white, pal::ink, 4);
    dish.ellipse(100, 44, 70, 24).stroke(pal::sky.lighter(0.2), 4).clear();
    out.png("Dish.png", dish);
    Canvas onPlate(132, 56);
    onPlate.blob({{6, 32}, {30, 10}, {100, 8}, {126, 28}, {108, 48}, {30, 48}})
        .paint(pal::sun, pal::ink, 3);
    onPlate.blob({{92, 10}, {110, 2}, {120, 14}, {104, 20}}).fill(pal::leaf);
    onPlate.circle(50, 28, 5).fill(hex(0xE0302A));
    onPlate.circle(70, 24, 5).fill(hex(0xE0302A));
    out.png("OmleteOnPlate.png", onPlate);
}

void clockAndHints(Output& out) {
    // The cooking clock: dial centre at (57, 50) in node space, that is (57, 74) here.
    Canvas back(114, 124);
    back.inset();
    for (double x : {22.0, 92.0}) back.circle(x, 22, 16).paint(pal::coral, pal::ink, 3);
    back.rect(52, 14, 10, 14).paint(pal::steel, pal::ink, 2);
    back.circle(57, 74, 48).paint(pal::coral, pal::ink, 4);
    back.circle(57, 74, 38).paint(pal::white, pal::ink, 3);
    for (int k = 0; k < 12; ++k) {
        double a = k * 3.14159265 / 6;
        back.circle(57 + 31 * std::sin(a), 74 - 31 * std::cos(a), k % 3 ? 2 : 3.5)
            .fill(pal::ink)
            .clear();
    }
    out.png("Clock_Back.png", back);
    Canvas hand(12, 40);  // pivots on its bottom centre
    hand.inset(1);
    hand.polygon({{6, 1}, {11, 12}, {8, 12}, {8, 39}, {4, 39}, {4, 12}, {1, 12}})
        .paint(pal::berry, pal::ink, 1.5);
    out.png("Clcock_S.png", hand);
    Canvas cap(80, 80);  // the glass over the dial and the pin, centred on the dial
    cap.clear();
    cairo_arc(cap.cr(), 40, 40, 33, 3.5, 4.6);
    cap.stroke(pal::white.alpha(0.7), 5).clear();
    cap.circle(40, 40, 6).paint(pal::gold, pal::ink, 2);
    out.png("Clock_+UP.png", cap);

    Canvas hb(150, 100);
    button(hb, 0, 0, 150, 100, pal::gold, "");
    symbol(hb, "@hint", 40, 44, 50);
    hb.text("Hint", Font::Cartoon, 36, 98, 44, pal::white, pal::ink, 6);
    out.png("HintButton.png", hb);

    Canvas hp(680, 120);
    panel(hp, 0, 0, 680, 120, pal::gold, pal::cream);
    out.png("HintPanal.png", hp);
}

void dining(Output& out) {
    // Shown centred at (768, 294): the top reaches from x 596 to 928 and from y 327 up to 393,
    // so that the dishes put at (700, 380), (771, 367) and (849, 359) stand on it rather than
    // on its back rim, and its left end meets the bride where her walk ends (about x 577).
    Canvas table(350, 210);
    table.inset(4);
    table.ellipse(166, 40, 166, 33).paint(pal::wood.lighter(0.15), pal::ink, 4);
    table.rect(16, 40, 300, 18).paint(pal::wood, pal::ink, 3);
    table.ellipse(166, 35, 138, 21).fill(pal::white.alpha(0.5)).clear();  // a cloth
    for (double x : {40.0, 292.0}) table.rect(x - 8, 56, 16, 150).paint(pal::woodDark, pal::ink, 3);
    out.png("dining_table.png", table);

    for (int k = 1; k <= 2; ++k) {
        Canvas chair(110, 160);
        chair.roundRect(18, 4, 74, 80, 18).paint(pal::wood, pal::ink, 4);
        chair.roundRect(30, 16, 50, 56, 12).fill(pal::rose.alpha(0.8)).clear();
        chair.rect(12, 84, 86, 18).paint(pal::wood.lighter(0.1), pal::ink, 4);
        for (double x : {18.0, 86.0}) chair.rect(x, 100, 10, 56).paint(pal::woodDark, pal::ink, 3);
        out.png("dining_chair" + std::to_string(k) + ".png", chair);
    }
}

}  // namespace

// The drawing functions are in an unnamed namespace, so they can be registered only from this
// source file, below their definitions.
REGISTER_ART("level2-kitchen", kitchen);
REGISTER_ART("level2-items", items);
REGISTER_ART("level2-cooking", cooking);
REGISTER_ART("level2-clock-hints", clockAndHints);
REGISTER_ART("level2-dining", dining);

}  // namespace art
