// Pictures of the passport check: the hall, the desk drawn over the couple with the officer's
// screen, the two passports, the two verification sheets, and the tap area of a likeness.
// A sheet (640 x 440 at the centre) shows the traveller on the left and the passport photo on
// the right; the five likenesses of each sheet are drawn at exactly the places the level puts
// its tap areas (design coordinates, right picture 270 px to the right), so the player finds
// the same mark in both pictures. The found counter shows at (716, 205), in the sheet's corner.
#include <cmath>

#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

using l38::Y;

struct Spot {
    double x, y;
};
// Left and right places of each sheet, as the level lays them out.
const Spot kBoyLeft[5] = {{428, 423}, {339, 409}, {346, 347}, {339, 317}, {427, 316}};
const Spot kBoyRight[5] = {{700, 424}, {612, 411}, {616, 348}, {609, 318}, {699, 318}};
const Spot kGirlLeft[5] = {{362, 467}, {353, 421}, {362, 399}, {390, 426}, {404, 397}};
const Spot kGirlRight[5] = {{632, 463}, {622, 417}, {630, 392}, {657, 421}, {673, 391}};

// The sheet's own pixels for a design point (its centre is at design (512, 384)).
double SX(double x) {
    return x - (512 - 320);
}
double SY(double y) {
    return (384 + 220) - y;
}

// The traveller (photo = false) or the passport photo of the same person: one face, drawn with
// its five likenesses at the given places and different everything else (light, clothes,
// sunglasses or tied-back hair), so only the likenesses agree.
void portrait(Canvas& c, bool girl, bool photo, const Spot* spots) {
    const PersonStyle look{
        pal::skin, girl ? hex(0x5A3018) : hex(0x2A1A10), pal::coral, pal::plum, false, girl, true};
    // The face centre from the spots: between the eyes for her, mid-head for him.
    const double cx = girl ? (spots[1].x + spots[3].x) / 2 : (spots[1].x + spots[0].x) / 2;
    const double cy = girl ? (spots[1].y + spots[3].y) / 2 + 2.5
                           : spots[2].y + 33;  // face() puts its eyes 0.05 r up
    const double r = girl ? 50 : 54;
    const Rgb shirt = photo ? (girl ? pal::teal : pal::steel) : (girl ? pal::rose : pal::orange);
    // Shoulders and collar.
    const double sy = cy - r - 8;
    c.blob({{SX(cx - 95), SY(sy - 80)},
            {SX(cx - 86), SY(sy - 6)},
            {SX(cx - 30), SY(sy + 10)},
            {SX(cx + 30), SY(sy + 10)},
            {SX(cx + 86), SY(sy - 6)},
            {SX(cx + 95), SY(sy - 80)}})
        .paint(shirt, pal::ink, 3);
    if (!girl) {
        c.polygon({{SX(cx - 46), SY(sy + 4)},
                   {SX(cx), SY(sy - 30)},
                   {SX(cx + 46), SY(sy + 4)},
                   {SX(cx), SY(sy - 6)}})
            .fill(pal::white)
            .stroke(pal::ink, 2)
            .clear();
    }
    face(c, SX(cx), SY(cy), r, look);
    if (girl) {
        // A narrower smile a little higher, so the beauty spot by its left corner stays clear.
        cairo_t* cr = c.cr();
        c.clear();
        cairo_arc(cr, SX(cx), SY(cy) + r * 0.3, r * 0.3, 0.2, 3.14159 - 0.2);
        c.stroke(look.skin, r * 0.08 + 2).clear();
        cairo_arc(cr, SX(cx), SY(cy) + r * 0.22, r * 0.2, 0.3, 3.14159 - 0.3);
        c.stroke(pal::ink, r * 0.08).clear();
    }
    if (!photo && !girl) {  // sunglasses pushed up on the traveller's hair
        c.roundRect(SX(cx - 40), SY(cy + r * 0.95), 34, 14, 6).fill(hex(0x3A2A40)).clear();
        c.roundRect(SX(cx + 6), SY(cy + r * 0.95), 34, 14, 6).fill(hex(0x3A2A40)).clear();
    }
    if (photo && girl) {  // hair tied back for the photo
        c.circle(SX(cx + r * 0.95), SY(cy + r * 0.5), 14).paint(look.hair, pal::ink, 2);
    }
    // The likenesses, each a clear mark with an outline.
    for (int i = 0; i < 5; ++i) {
        const double x = SX(spots[i].x), y = SY(spots[i].y);
        if (girl) {
            switch (i) {
                case 0: {  // a flower in her hair
                    for (int p = 0; p < 5; ++p) {
                        const double a = p * 2 * 3.14159 / 5;
                        c.circle(x + 7 * std::cos(a), y + 7 * std::sin(a), 6)
                            .paint(pal::pink, pal::ink, 1.5);
                    }
                    c.circle(x, y, 4.5).fill(pal::gold).clear();
                    break;
                }
                case 1:
                case 3:  // green eyes with lashes
                    c.ellipse(x, y, 8, 6).fill(pal::white).stroke(pal::ink, 2).clear();
                    c.circle(x, y, 4).fill(pal::leaf).clear();
                    c.circle(x, y, 1.8).fill(pal::ink).clear();
                    for (int l = -1; l <= 1; ++l)
                        c.rect(x + l * 5 - 1, y - 10, 2, 4).fill(pal::ink).clear();
                    break;
                case 2:
                    c.circle(x, y, 4.5).fill(pal::woodDark).clear();
                    break;  // a beauty spot
                default:
                    c.heart(x, y, 15).paint(pal::rose, pal::ink, 1.5);
                    break;  // face paint
            }
        } else {
            switch (i) {
                case 0: {  // a curl of hair
                    cairo_t* cr = c.cr();
                    c.clear();
                    cairo_arc(cr, x, y, 8.5, 0, 5.5);
                    c.stroke(look.hair, 5).clear();
                    break;
                }
                case 1:
                    c.roundRect(x - 12, y - 6, 24, 12, 4).paint(hex(0xF2D0A8), pal::ink, 1.5);
                    break;  // a plaster
                case 2:
                    c.circle(x, y, 5).fill(pal::woodDark).clear();
                    break;  // a mole
                case 3:
                    c.star(x, y, 11, 5).paint(pal::gold, pal::ink, 1.5);
                    break;  // a badge
                default:
                    c.circle(x, y, 9).paint(pal::rose, pal::ink, 1.5);
                    c.circle(x, y, 4).fill(pal::gold).clear();
                    break;
            }
        }
    }
}

void sheet(Output& out, bool girl) {
    Canvas s(640, 440);
    panel(s, 0, 0, 640, 440, girl ? pal::rose : pal::teal, pal::cream);
    s.text("Find what is the same", Font::Cartoon, 30, 320, 38, pal::white, pal::ink, 5);
    const Spot* left = girl ? kGirlLeft : kBoyLeft;
    const Spot* right = girl ? kGirlRight : kBoyRight;
    // Picture frames: the traveller in sunshine, the photo on a plain grey-blue.
    const double frameX[2] = {SX(383 - 120), SX(655 - 120)};
    for (int k = 0; k < 2; ++k) {
        s.roundRect(frameX[k], SY(492), 240, 244, 10)
            .fillVertical(k == 0 ? hex(0xFFE9A8) : hex(0xC9D6E3),
                          k == 0 ? hex(0xBDE8FF) : hex(0xAFC0D0), SY(492), SY(248))
            .clear();
        s.push();
        s.roundRect(frameX[k], SY(492), 240, 244, 10);
        cairo_clip(s.cr());
        if (k == 0) s.circle(frameX[k] + 200, SY(460), 22).fill(pal::sun).clear();
        portrait(s, girl, k == 1, k == 0 ? left : right);
        s.pop();
        s.roundRect(frameX[k], SY(492), 240, 244, 10).stroke(pal::ink, 4).clear();
        s.roundRect(frameX[k] + 60, SY(246), 120, 22, 8)
            .paint(k == 0 ? pal::orange : pal::steel, pal::ink, 2.5);
        s.text(k == 0 ? "Traveller" : "Passport", Font::Rounded, 14, frameX[k] + 120, SY(235),
               pal::white);
    }
    // The counter's place, in the corner under the photo.
    s.text("Found", Font::Rounded, 18, SX(656), SY(205), pal::ink);
    s.circle(SX(716), SY(205), 19).paint(pal::white, pal::berry, 3);
    s.text("/ 5", Font::Rounded, 18, SX(760), SY(205), pal::ink);
    out.png(girl ? "Passport_Verifications_girl.png" : "Passport_Verifications_boy.png", s);

    // The passport, 600 x 400: the photo page and a page of stamps.
    Canvas p(600, 400);
    p.roundRect(4, 4, 592, 392, 18).fill(hex(0x7A1F3D)).stroke(pal::ink, 4).clear();
    p.roundRect(18, 16, 282, 368, 8).fill(hex(0xF6EEDD)).stroke(pal::ink, 2).clear();
    p.roundRect(300, 16, 282, 368, 8).fill(hex(0xF0E6D2)).stroke(pal::ink, 2).clear();
    p.rect(298, 16, 4, 368).fill(hex(0x5A1028)).clear();
    p.text("PASSPORT", Font::SansBold, 24, 159, 44, hex(0x7A1F3D));
    p.roundRect(40, 70, 110, 140, 6).fill(hex(0xC9D6E3)).stroke(pal::ink, 2).clear();
    PersonStyle look{
        pal::skin, girl ? hex(0x5A3018) : hex(0x2A1A10), pal::coral, pal::plum, false, girl, true};
    p.push();
    p.roundRect(40, 70, 110, 140, 6);
    cairo_clip(p.cr());
    p.blob({{40, 210}, {50, 186}, {95, 176}, {140, 186}, {150, 210}})
        .paint(girl ? pal::teal : pal::steel, pal::ink, 2);
    face(p, 95, 134, 36, look);
    p.pop();
    for (int l = 0; l < 6; ++l) {
        p.rect(166, 84 + l * 22, l % 2 ? 90 : 114, 7).fill(pal::gray).clear();
    }
    p.text(girl ? "MRS" : "MR", Font::SansBold, 16, 190, 246, pal::ink);
    for (int l = 0; l < 2; ++l)
        p.rect(40, 300 + l * 26, 240, 8).fill(pal::gray.darker(0.1)).clear();
    const Rgb stamps[] = {pal::leaf, pal::berry, pal::sky.darker(0.3), pal::orange};
    for (int k = 0; k < 4; ++k) {
        const double x = 370 + (k % 2) * 120, y = 100 + (k / 2) * 150;
        p.push().translate(x, y).rotate(-12 + k * 9);
        if (k % 2)
            p.roundRect(-46, -32, 92, 64, 8).stroke(stamps[k], 4).clear();
        else
            p.circle(0, 0, 40).stroke(stamps[k], 4).clear();
        p.star(0, 0, 14, 6).fill(stamps[k]).clear();
        p.pop();
    }
    p.heart(440, 340, 40).paint(pal::rose, pal::ink, 2);
    out.png(girl ? "Girl_Passport.png" : "Boy_Passport.png", p);

    // The officer's screen on the desk at (176, 230), showing who is being checked.
    Canvas m(170, 150);
    m.rect(72, 108, 26, 30).paint(pal::steel.darker(0.2), pal::ink, 3);
    m.roundRect(40, 132, 90, 14, 6).paint(pal::steel.darker(0.2), pal::ink, 3);
    m.roundRect(4, 4, 162, 112, 10).fill(hex(0x3B3550)).stroke(pal::ink, 4).clear();
    m.rect(14, 14, 142, 92).fillVertical(hex(0xD8EEF8), hex(0xBCD6EA), 14, 106).clear();
    m.push();
    m.rect(14, 14, 142, 92);
    cairo_clip(m.cr());
    m.blob({{34, 106}, {44, 84}, {70, 78}, {96, 84}, {106, 106}})
        .paint(girl ? pal::teal : pal::steel, pal::ink, 2);
    face(m, 70, 56, 22, look);
    m.pop();
    for (int l = 0; l < 4; ++l)
        m.rect(112, 28 + l * 16, 36 - (l % 2) * 10, 6).fill(pal::steel).clear();
    m.circle(140, 94, 7).fill(pal::leaf).clear();
    out.png(girl ? "girl_photo_pc.png" : "boy_photo_pc.png", m);
}

void sheets(Output& out) {
    sheet(out, false);
    sheet(out, true);
}

void hall(Output& out) {
    Canvas bg(1024, 768);
    bg.rect(0, 0, 1024, Y(200)).fillVertical(hex(0xFFF1DC), hex(0xF6DEC0), 0, Y(200)).clear();
    // Big windows onto the runway with a plane.
    for (int k = 0; k < 3; ++k) {
        const double x = 120 + k * 300;
        bg.roundRect(x, Y(690), 240, 200, 10).paint(pal::white, pal::ink, 4);
        bg.rect(x + 10, Y(680), 220, 180)
            .fillVertical(pal::sky, hex(0xE6F6FF), Y(680), Y(500))
            .clear();
        bg.rect(x + 10, Y(540), 220, 40).fill(hex(0x8FA0A8)).clear();
        bg.rect(x + 118, Y(680), 4, 180).fill(pal::white).clear();
    }
    l38::cloud(bg, 150, Y(670), 90, 40);
    l38::cloud(bg, 760, Y(660), 110, 46);
    // The plane taking off in the middle window.
    bg.push().translate(540, Y(610)).rotate(-12);
    bg.roundRect(-80, -12, 160, 24, 12).paint(pal::white, pal::ink, 3);
    bg.polygon({{-10, 0}, {30, 0}, {-20, 44}, {-40, 44}}).paint(pal::coral, pal::ink, 2.5);
    bg.polygon({{-70, -10}, {-56, -10}, {-76, -40}, {-86, -40}}).paint(pal::coral, pal::ink, 2.5);
    for (int w = 0; w < 5; ++w) bg.circle(-40 + w * 20, -2, 3.5).fill(pal::sky).clear();
    bg.pop();
    // The sign over the desk.
    bg.roundRect(330, Y(760), 364, 56, 14).paint(pal::teal, pal::ink, 4);
    bg.text("PASSPORT CONTROL", Font::Rounded, 28, 512, Y(732), pal::white, pal::ink, 4);
    // Rope posts of the queue and the floor.
    bg.rect(0, Y(200), 1024, 200).fillVertical(hex(0xD9CFC2), hex(0xBDB0A0), Y(200), 768).clear();
    for (int i = 0; i < 12; ++i) bg.rect(i * 90, Y(200), 2, 200).fill(hex(0xA89888, 0.6)).clear();
    for (double x : {760.0, 900.0}) {
        bg.rect(x - 4, Y(330), 8, 130).paint(pal::gold, pal::ink, 2.5);
        bg.ellipse(x, Y(200), 20, 6).paint(pal::gold, pal::ink, 2.5);
    }
    cairo_t* cr = bg.cr();
    bg.clear();
    cairo_move_to(cr, 760, Y(320));
    cairo_curve_to(cr, 800, Y(290), 860, Y(290), 900, Y(320));
    bg.stroke(pal::berry, 6).clear();
    out.png("level_5_Background.png", bg);

    // The desk in front of the couple (full screen, transparent above its top at 272).
    Canvas desk(1024, 768);
    desk.rect(40, Y(272), 944, 18).fill(pal::wood.lighter(0.15)).stroke(pal::ink, 4).clear();
    desk.rect(56, Y(254), 912, 254)
        .fillVertical(pal::wood, pal::woodDark, Y(254), 768)
        .stroke(pal::ink, 4)
        .clear();
    desk.rect(90, Y(220), 844, 150).fill(pal::wood.lighter(0.08)).stroke(pal::woodDark, 3).clear();
    desk.roundRect(420, Y(200), 184, 60, 10).paint(pal::teal, pal::ink, 3);
    desk.text("CHECK-IN", Font::Rounded, 22, 512, Y(170), pal::white);
    desk.roundRect(560, Y(292), 80, 22, 4).paint(pal::cream, pal::ink, 2);  // papers
    desk.roundRect(660, Y(296), 40, 26, 6).paint(pal::coral, pal::ink, 2);  // the stamp
    desk.rect(676, Y(316), 8, 20).paint(pal::woodDark, pal::ink, 2);
    out.png("level_5_Table.png", desk);

    // The tap area of a likeness: never drawn, only its size counts (96 px, shown at 0.3).
    Canvas a(96, 96);
    a.circle(48, 48, 42).fill(pal::gold.alpha(0.35)).stroke(pal::berry, 5).clear();
    a.circle(48, 48, 8).fill(pal::berry).clear();
    out.png("Article_dummy.png", a);
}

}  // namespace

REGISTER_ART("level5-sheets", sheets);
REGISTER_ART("level5-hall", hall);

}  // namespace art
