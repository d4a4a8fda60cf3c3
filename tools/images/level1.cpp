// Pictures of the wedding-night room. The back wall with the window and floor is the outer
// background (z 1); the room layer (z 3) only adds the rug in front and the wall pieces at the
// edges, so the relatives standing at z 2 stay in sight and a character walking out past the
// door disappears behind the right-hand wall. Objects are sized for their places: the phone
// and the milk glass stand side by side on the bedside table without touching, the towel fits
// over the camera, the three door pictures share one frame.
#include <cmath>

#include "tools/images/registry.h"

namespace art {

namespace {

// Full-screen pictures are drawn in design coordinates: x as is, y up from the bottom.
double Y(double designY) {
    return 768 - designY;
}

void windowOpen(Canvas& c, double cx, double cy) {
    // The window at (485, 638): night sky and moon between open curtains.
    c.roundRect(cx - 125, cy - 100, 250, 200, 14).paint(pal::wood, pal::ink, 5);
    c.rect(cx - 108, cy - 84, 216, 168)
        .fillVertical(pal::night, hex(0x4B3F8A), cy - 84, cy + 84)
        .clear();
    c.circle(cx + 55, cy - 35, 26).paint(pal::sun.lighter(0.4), pal::ink, 2);
    for (int i = 0; i < 9; ++i)
        c.star(cx - 90 + i * 22, cy - 60 + (i * 37 % 100), 5, 2).fill(pal::white).clear();
    c.rect(cx - 3, cy - 84, 6, 168).fill(pal::wood).clear();
    c.rect(cx - 108, cy - 3, 216, 6).fill(pal::wood).clear();
    // Curtains tied back at both sides.
    for (int side = -1; side <= 1; side += 2) {
        double x0 = cx + side * 140;
        c.blob({{x0 - 22, cy - 112},
                {x0 + 22, cy - 112},
                {x0 + 14 * side, cy},
                {x0 + 26, cy + 110},
                {x0 - 26, cy + 110},
                {x0 - 14 * side, cy}})
            .paint(pal::berry, pal::ink, 3);
        c.ellipse(x0, cy + 5, 18, 8).paint(pal::gold, pal::ink, 2);
    }
}

void room(Output& out) {
    // Outer background: wall, window, floor (opaque).
    Canvas bg(1024, 768);
    bg.rect(0, 0, 1024, Y(300)).fillVertical(hex(0xF7B7A3), hex(0xF3A08A), 0, Y(300)).clear();
    for (int i = 0; i < 18; ++i)  // wallpaper hearts
        for (int j = 0; j < 6; ++j)
            bg.heart(30 + i * 58 + (j % 2) * 29, 40 + j * 75, 18)
                .fill(pal::white.alpha(0.25))
                .clear();
    bg.rect(0, Y(300), 1024, 300).fillVertical(hex(0xD98859), hex(0xB8653C), Y(300), 768).clear();
    for (int i = 0; i < 12; ++i) bg.rect(i * 90, Y(300), 3, 300).fill(hex(0x8C4A28, 0.35)).clear();
    bg.rect(0, Y(306), 1024, 12).fill(pal::woodDark).clear();
    windowOpen(bg, 485, Y(638));
    out.png("main_bg_level_1.png", bg);

    // The room layer: a rug in front and the wall pieces at both edges.
    Canvas r(1024, 768);
    r.ellipse(520, Y(40), 420, 70).paint(pal::rose, pal::ink, 4);
    r.ellipse(520, Y(40), 360, 50).stroke(pal::gold, 5).clear();
    r.rect(0, 0, 26, 768)
        .fillHorizontal(hex(0xC97E66), hex(0xE89A82), 0, 26)
        .stroke(pal::ink, 3)
        .clear();
    r.rect(1012, 0, 12, 768)
        .fillHorizontal(hex(0xE89A82), hex(0xC97E66), 1012, 1024)
        .stroke(pal::ink, 3)
        .clear();
    out.png("level_1_bg.png", r);

    // Garlands of flowers hanging from the ceiling.
    Canvas up(1024, 768);
    up.rect(0, 0, 1024, 18).fill(pal::woodDark).clear();
    const Rgb flowers[] = {pal::gold, pal::rose, pal::white, pal::orange};
    for (int g = 0; g < 4; ++g) {
        double x0 = g * 256, x1 = x0 + 256;
        for (int k = 0; k <= 12; ++k) {
            double t = k / 12.0, x = x0 + (x1 - x0) * t, y = 18 + 70 * std::sin(t * 3.14159);
            up.circle(x, y, 11).paint(flowers[(k + g) % 4], pal::ink, 2);
        }
        for (int k = 0; k < 3; ++k) {  // hanging strings
            double x = x0 + 30 + k * 98;
            for (int m = 0; m < 4; ++m)
                up.circle(x, 24 + m * 22, 7).paint(flowers[m % 4], pal::ink, 1.5);
        }
    }
    out.png("temp_Room_UP.png", up);

    // Closed curtains over the window (shown at (485, 638) once the player closes them).
    Canvas cur(290, 236);
    cur.inset(4);
    cur.rect(0, 0, 290, 26).paint(pal::gold, pal::ink, 4);
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? 145 : 6, x1 = side ? 284 : 145;
        cur.polygon({{x0, 22}, {x1, 22}, {x1 + (side ? 0 : 4), 232}, {x0 - (side ? 4 : 0), 232}})
            .fillHorizontal(pal::berry, pal::berry.lighter(0.2), x0, x1)
            .stroke(pal::ink, 4)
            .clear();
        for (int f = 1; f < 4; ++f) {
            double x = x0 + (x1 - x0) * f / 4;
            cur.rect(x - 2, 26, 4, 204).fill(pal::berry.darker(0.3)).clear();
        }
    }
    for (int k = 0; k < 8; ++k) cur.circle(20 + k * 36, 13, 6).fill(pal::berry).clear();
    out.png("Window_Close.png", cur);
}

void bed(Output& out) {
    // The marriage bed behind the couple (full-screen layer, z 6).
    Canvas b(1024, 768);
    b.roundRect(220, Y(470), 430, 230, 60)
        .fillVertical(pal::rose, pal::berry, Y(470), Y(240))
        .stroke(pal::ink, 5)
        .clear();
    b.heart(435, Y(405), 110).paint(pal::pink, pal::ink, 4);
    b.roundRect(200, Y(270), 470, 120, 30)
        .fillVertical(pal::white, pal::pink, Y(270), Y(150))
        .stroke(pal::ink, 5)
        .clear();
    b.roundRect(200, Y(200), 470, 70, 20).fill(pal::rose).stroke(pal::ink, 4).clear();
    for (int i = 0; i < 9; ++i) b.circle(225 + i * 52, Y(165), 9).fill(pal::gold).clear();
    // Petals strewn on the sheet.
    for (int i = 0; i < 14; ++i)
        b.ellipse(240 + (i * 71) % 400, Y(250 - (i * 13) % 40), 9, 5).fill(pal::coral).clear();
    b.rect(215, Y(132), 18, 20).paint(pal::woodDark, pal::ink, 3);
    b.rect(637, Y(132), 18, 20).paint(pal::woodDark, pal::ink, 3);
    out.png("level_1_Bad.png", b);
}

void furniture(Output& out) {
    // Side table at (143, 97): 200 x 110, top surface along its upper edge.
    Canvas t1(200, 110);
    t1.inset();
    t1.roundRect(4, 4, 192, 28, 10).paint(pal::wood, pal::ink, 4);
    t1.rect(20, 30, 160, 60).paint(pal::wood.darker(0.15), pal::ink, 4);
    t1.roundRect(60, 46, 80, 26, 6).paint(pal::wood.lighter(0.15), pal::ink, 3);
    t1.circle(100, 59, 4).fill(pal::gold);
    t1.rect(24, 88, 14, 20).paint(pal::woodDark, pal::ink, 3);
    t1.rect(162, 88, 14, 20).paint(pal::woodDark, pal::ink, 3);
    out.png("Table_1.png", t1);

    // The hidden camera on the side table.
    Canvas cam(64, 50);
    cam.roundRect(4, 10, 50, 36, 8).paint(hex(0x5A5560), pal::ink, 3);
    cam.rect(14, 4, 18, 8).paint(hex(0x5A5560), pal::ink, 2);
    cam.circle(30, 28, 12).paint(hex(0x2B2B38), pal::ink, 3);
    cam.circle(30, 28, 6).fill(pal::sky);
    cam.circle(48, 17, 3).fill(pal::coral);
    cam.polygon({{54, 22}, {62, 16}, {62, 40}, {54, 34}}).paint(hex(0x5A5560), pal::ink, 2);
    out.png("Table_1Camera.png", cam);

    Canvas vase(72, 124);
    vase.inset();
    for (int k = 0; k < 5; ++k) {
        double x = 14 + k * 11, y = 14 + (k % 2) * 16;
        vase.rect(x - 1.5, y, 3, 64).fill(pal::leaf).clear();
        vase.circle(x, y, 11).paint(k % 2 ? pal::rose : pal::gold, pal::ink, 2);
        vase.circle(x, y, 4).fill(pal::cream);
    }
    vase.blob({{24, 66}, {48, 66}, {58, 96}, {50, 120}, {22, 120}, {14, 96}})
        .paint(pal::sky, pal::ink, 3);
    out.png("Table_1Flower.png", vase);

    // A wicker basket on the floor where the towel lies folded.
    Canvas basket(124, 72);
    basket.polygon({{6, 14}, {118, 14}, {104, 68}, {20, 68}}).paint(hex(0xD9A066), pal::ink, 3);
    for (int k = 0; k < 4; ++k)
        basket.rect(10 + k * 3, 26 + k * 11, 104 - k * 6, 3).fill(hex(0xA8693A)).clear();
    basket.roundRect(2, 8, 120, 12, 6).paint(hex(0xC98B4E), pal::ink, 3);
    out.png("level_1_Object_1.png", basket);

    // Bedside table at (326, 237): the phone and the glass stand on its top.
    Canvas t2(160, 100);
    t2.ellipse(80, 20, 76, 16).paint(pal::wood.lighter(0.1), pal::ink, 4);
    t2.rect(18, 22, 124, 66).paint(pal::wood.darker(0.1), pal::ink, 4);
    t2.rect(30, 34, 100, 22).paint(pal::wood, pal::ink, 3);
    t2.circle(80, 45, 4).fill(pal::gold);
    t2.rect(22, 86, 12, 12).paint(pal::woodDark, pal::ink, 2);
    t2.rect(126, 86, 12, 12).paint(pal::woodDark, pal::ink, 2);
    out.png("Table_2.png", t2);
}

void smallThings(Output& out) {
    // The towel, folded on the basket and draped (over the camera, and while carried).
    Canvas down(92, 46);
    down.roundRect(4, 8, 84, 34, 10).paint(pal::sky, pal::ink, 3);
    down.roundRect(4, 8, 84, 12, 6).fill(pal::sky.lighter(0.3)).clear();
    for (int k = 0; k < 3; ++k)
        down.rect(14 + k * 26, 26, 14, 4).fill(pal::white.alpha(0.7)).clear();
    out.png("Towale_Down.png", down);
    Canvas up(92, 84);
    up.blob({{16, 10},
             {46, 4},
             {78, 10},
             {86, 44},
             {88, 78},
             {64, 70},
             {46, 80},
             {26, 70},
             {4, 78},
             {8, 40}})
        .paint(pal::sky, pal::ink, 3);
    for (int k = 0; k < 3; ++k) up.rect(20 + k * 22, 66, 12, 4).fill(pal::white.alpha(0.7)).clear();
    up.blob({{30, 20}, {50, 16}, {60, 40}, {40, 50}}).fill(pal::sky.lighter(0.3)).clear();
    out.png("Table_1_Towale_Camera_Up.png", up);

    // The glass of milk.
    Canvas milk(36, 60);
    milk.polygon({{4, 4}, {32, 4}, {28, 56}, {8, 56}})
        .fill(pal::white.alpha(0.5))
        .stroke(pal::ink, 3)
        .clear();
    milk.polygon({{7, 16}, {29, 16}, {26, 53}, {10, 53}}).fill(pal::cream.lighter(0.4)).clear();
    milk.ellipse(18, 16, 11, 3).fill(pal::white).clear();
    milk.rect(10, 22, 3, 26).fill(pal::white.alpha(0.9)).clear();
    out.png("level_1_Milk_Glass.png", milk);

    // The phone, ringing (lit screen) and switched off (dark).
    for (int on = 0; on < 2; ++on) {
        Canvas p(44, 60);
        p.roundRect(7, 3, 30, 54, 7).paint(hex(0x3B3550), pal::ink, 3);
        if (on) {
            p.roundRect(10, 9, 24, 38, 3).fillVertical(pal::sky, pal::mint, 9, 47).clear();
            p.heart(22, 26, 14).fill(pal::rose).clear();
            p.clear();
            cairo_arc(p.cr(), 22, 24, 19, -2.6, -2.1);
            p.stroke(pal::gold, 2.5).clear();
            cairo_arc(p.cr(), 22, 24, 19, -1.0, -0.5);
            p.stroke(pal::gold, 2.5).clear();
        } else {
            p.roundRect(10, 9, 24, 38, 3).fill(hex(0x1C1A26)).clear();
            p.rect(13, 12, 6, 20).fill(pal::white.alpha(0.12)).clear();
        }
        p.circle(22, 51, 3).fill(pal::gray);
        out.png(on ? "Phone_On.png" : "Phone_Off.png", p);
    }
}

void doors(Output& out) {
    // One frame in three states: ajar, wide open and closed. 190 x 384 at (922, 492).
    auto frame = [](Canvas& c) {
        c.rect(6, 6, 178, 376).paint(pal::woodDark, pal::ink, 4);
        c.rect(22, 22, 146, 360).fill(hex(0x2A1A2E)).clear();  // the dark hall behind
        c.rect(22, 300, 146, 82).fill(hex(0x3A2636)).clear();
    };
    auto panelAt = [](Canvas& c, double left, double right, double skew) {
        c.polygon({{left, 22}, {right, 22 + skew}, {right, 382 - skew}, {left, 382}})
            .fillHorizontal(pal::wood.lighter(0.1), pal::wood, left, right)
            .stroke(pal::ink, 4)
            .clear();
        double w = right - left;
        if (w > 40) {
            c.roundRect(left + w * 0.15, 50, w * 0.7, 120, 8).stroke(pal::woodDark, 3).clear();
            c.roundRect(left + w * 0.15, 200, w * 0.7, 150, 8).stroke(pal::woodDark, 3).clear();
        }
        c.circle(left + w * 0.85, 210, 6).paint(pal::gold, pal::ink, 2);
    };
    Canvas closed(190, 384);
    closed.inset();
    frame(closed);
    panelAt(closed, 22, 168, 0);
    out.png("Door_Close.png", closed);
    Canvas ajar(190, 384);
    ajar.inset();
    frame(ajar);
    panelAt(ajar, 22, 136, 10);
    out.png("Door_Open.png", ajar);
    Canvas wide(190, 384);
    wide.inset();
    frame(wide);
    wide.rect(22, 22, 146, 360)
        .fillVertical(hex(0xFFE8A3), hex(0xF0B870), 22, 382)
        .clear();  // lit hall
    panelAt(wide, 22, 52, 26);
    out.png("Door_Full_Open.png", wide);
}

void wardrobe(Output& out) {
    // 300 x 440 at (156, 513): the wardrobe fills the left 240 px; the side boy hides in it
    // behind its half-open door.
    Canvas closed(300, 440);
    closed.inset(4);
    closed.roundRect(6, 6, 232, 428, 14).paint(pal::wood, pal::ink, 5);
    closed.rect(16, 24, 104, 386).paint(pal::wood.lighter(0.1), pal::ink, 3);
    closed.rect(124, 24, 104, 386).paint(pal::wood.lighter(0.1), pal::ink, 3);
    closed.circle(110, 220, 6).paint(pal::gold, pal::ink, 2);
    closed.circle(134, 220, 6).paint(pal::gold, pal::ink, 2);
    closed.roundRect(0, 0, 244, 20, 8).paint(pal::woodDark, pal::ink, 4);
    out.png("cabate_Close.png", closed);

    Canvas open(300, 440);
    open.inset(4);
    open.roundRect(6, 6, 232, 428, 14).paint(pal::wood, pal::ink, 5);
    open.rect(16, 24, 212, 386).fill(hex(0x3A2430)).stroke(pal::ink, 3).clear();
    open.rect(16, 60, 212, 6).fill(pal::gray).clear();  // the rail
    const Rgb clothes[] = {pal::sky, pal::sun, pal::mint, pal::lilac};
    for (int k = 0; k < 4; ++k) {
        double x = 150 + k * 20;
        open.blob({{x - 12, 64}, {x + 12, 64}, {x + 16, 200}, {x - 16, 200}})
            .paint(clothes[k], pal::ink, 2);
    }
    open.roundRect(0, 0, 244, 20, 8).paint(pal::woodDark, pal::ink, 4);
    out.png("cabate_Open.png", open);

    Canvas door(300, 440);
    door.polygon({{18, 24}, {70, 40}, {70, 394}, {18, 410}})
        .fillHorizontal(pal::wood.lighter(0.15), pal::wood, 18, 70)
        .stroke(pal::ink, 4)
        .clear();
    door.circle(62, 220, 5).paint(pal::gold, pal::ink, 2);
    door.polygon({{228, 24}, {292, 4}, {292, 430}, {228, 410}})
        .fillHorizontal(pal::wood, pal::wood.lighter(0.15), 228, 292)
        .stroke(pal::ink, 4)
        .clear();
    door.circle(238, 220, 5).paint(pal::gold, pal::ink, 2);
    out.png("cabate_Door.png", door);
}

}  // namespace

REGISTER_ART("level1-room", room);
REGISTER_ART("level1-bed", bed);
REGISTER_ART("level1-furniture", furniture);
REGISTER_ART("level1-small", smallThings);
REGISTER_ART("level1-doors", doors);
REGISTER_ART("level1-wardrobe", wardrobe);

}  // namespace art
