// Pictures of the honeymoon chat: the husband's office on the left and the wife's sitting room
// on the right, what stands in front of them, and the big phone in the middle with the message
// bubble and the reply cards. The phone's screen holds the bubble (507, 644) and the four cards
// at x 530, y 578 ... 398 without their touching: card pictures are 56 tall on a 60 px pitch and
// 230 wide (the card itself 216 x 48), so the 200 px reply texts fit on them.
#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

using l38::Y;

void rooms(Output& out) {
    Canvas bg(1024, 768);
    // Office: cool blue wall, a city window and a shelf of files.
    bg.rect(0, 0, 512, 768).fillVertical(hex(0xCFE3F2), hex(0xA9C8E0), 0, 768).clear();
    bg.roundRect(40, Y(700), 300, 220, 10).paint(pal::white, pal::ink, 5);
    bg.rect(52, Y(688), 276, 196).fillVertical(pal::sky, hex(0xDDF1FF), Y(688), Y(492)).clear();
    for (int k = 0; k < 7; ++k) {
        const double h = 60 + (k * 37) % 90, x = 58 + k * 38;
        bg.rect(x, Y(492) - h, 32, h).fill(hex(0x7A8FA8)).stroke(hex(0x5A6C82), 2).clear();
        for (int w = 0; w < 3; ++w)
            bg.rect(x + 6, Y(492) - h + 10 + w * 18, 8, 8).fill(pal::sun).clear();
    }
    bg.rect(187, Y(700), 6, 220).fill(pal::white).clear();
    // A wall clock beside the husband's head.
    bg.circle(260, Y(420), 30).paint(pal::white, pal::ink, 4);
    bg.rect(258, Y(440), 4, 22).fill(pal::ink).clear();
    bg.rect(260, Y(422), 16, 4).fill(pal::ink).clear();
    bg.rect(0, Y(140), 512, 140).fillVertical(hex(0x8A9BB0), hex(0x6E7F96), Y(140), 768).clear();
    // Sitting room: warm pink wall with hearts, a window with flowers, a lamp and a sofa.
    bg.rect(512, 0, 512, 768).fillVertical(hex(0xFFD6DE), hex(0xF7B3C2), 0, 768).clear();
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 8; ++j)
            bg.heart(540 + i * 58 + (j % 2) * 29, 30 + j * 70, 16)
                .fill(pal::white.alpha(0.3))
                .clear();
    bg.roundRect(760, Y(700), 220, 200, 12).paint(pal::wood, pal::ink, 5);
    bg.rect(772, Y(688), 196, 176)
        .fillVertical(hex(0xBDE6FF), hex(0xFFF1C8), Y(688), Y(512))
        .clear();
    bg.circle(930, Y(650), 22).fill(pal::sun).clear();
    bg.rect(867, Y(688), 6, 176).fill(pal::wood).clear();
    for (int k = 0; k < 5; ++k)
        bg.circle(790 + k * 40, Y(520), 12).paint(k % 2 ? pal::rose : pal::gold, pal::ink, 2);
    bg.roundRect(740, Y(506), 260, 16, 6).paint(pal::wood, pal::ink, 3);
    bg.roundRect(660, Y(330), 340, 150, 40)
        .fillVertical(pal::berry.lighter(0.2), pal::berry, Y(330), Y(180))
        .stroke(pal::ink, 4)
        .clear();
    bg.roundRect(640, Y(250), 380, 90, 30)
        .fill(pal::berry.lighter(0.1))
        .stroke(pal::ink, 4)
        .clear();
    bg.rect(512, Y(140), 512, 140).fillVertical(hex(0xC98B5E), hex(0xA8693A), Y(140), 768).clear();
    // The seam between the two places, a chain of hearts, mostly behind the phone.
    bg.rect(506, 0, 12, 768).fill(pal::cream).clear();
    for (int k = 0; k < 20; ++k) bg.heart(512, 20 + k * 40, 18).fill(pal::rose).clear();
    out.png("level_3_bg.png", bg);

    // In front of the two of them: the husband's desk with a screen and a mug, and a low table
    // with a teacup before the wife.
    Canvas up(1024, 768);
    up.roundRect(-20, Y(250), 330, 40, 10).paint(pal::woodDark, pal::ink, 5);
    up.rect(0, Y(212), 290, 212)
        .fillVertical(pal::wood, pal::woodDark, Y(212), 768)
        .stroke(pal::ink, 5)
        .clear();
    up.rect(30, Y(190), 110, 60).paint(pal::wood.lighter(0.15), pal::ink, 3);
    up.rect(160, Y(190), 110, 60).paint(pal::wood.lighter(0.15), pal::ink, 3);
    up.circle(85, Y(160), 5).fill(pal::gold).clear();
    up.circle(215, Y(160), 5).fill(pal::gold).clear();
    up.roundRect(200, Y(340), 90, 70, 8).paint(hex(0x3B3550), pal::ink, 4);
    up.rect(208, Y(332), 74, 52).fillVertical(pal::sky, pal::mint, Y(332), Y(280)).clear();
    up.rect(238, Y(270), 14, 20).paint(hex(0x3B3550), pal::ink, 3);
    up.roundRect(30, Y(300), 34, 44, 6).paint(pal::coral, pal::ink, 3);
    up.roundRect(16, Y(272), 88, 20, 4).paint(pal::cream, pal::ink, 2);  // papers
    up.ellipse(760, Y(150), 130, 22).paint(pal::wood.lighter(0.1), pal::ink, 4);
    up.rect(650, Y(148), 16, 90).paint(pal::woodDark, pal::ink, 3);
    up.rect(854, Y(148), 16, 90).paint(pal::woodDark, pal::ink, 3);
    up.roundRect(740, Y(190), 34, 30, 8).paint(pal::white, pal::ink, 3);
    up.ellipse(757, Y(160), 26, 6).paint(pal::white, pal::ink, 2);
    up.roundRect(800, Y(200), 30, 44, 10).paint(pal::sky, pal::ink, 3);
    for (int k = 0; k < 3; ++k)
        up.circle(808 + k * 8, Y(208), 8).paint(k == 1 ? pal::gold : pal::rose, pal::ink, 1.5);
    out.png("level_3_bg_up.png", up);
}

void phone(Output& out) {
    // 280 x 410 at (519, 543): design x 379 ... 659, y 338 ... 748. Screen from 30 px under the
    // top to 32 px above the bottom, 14 px in from each side.
    Canvas p(280, 410);
    p.inset();
    p.roundRect(3, 3, 274, 404, 36)
        .fillVertical(hex(0x4A4262), hex(0x2E2842), 0, 410)
        .stroke(pal::ink, 5)
        .clear();
    p.roundRect(14, 30, 252, 348, 10)
        .fillVertical(hex(0xFFF6FA), hex(0xFFE6EF), 30, 378)
        .stroke(hex(0x1C1826), 2)
        .clear();
    p.roundRect(110, 12, 60, 8, 4).fill(hex(0x1C1826)).clear();  // speaker
    p.circle(190, 16, 4).fill(hex(0x1C1826)).clear();
    p.circle(140, 394, 9).stroke(pal::gray, 2.5).clear();  // home key
    // The chat's title bar: the partner's picture and a heart.
    p.rect(14, 30, 252, 30).fill(pal::rose).clear();
    p.circle(34, 45, 11).paint(pal::skin, pal::white, 2);
    p.ellipse(34, 38, 11, 6).fill(pal::hair).clear();
    p.text("My Love", Font::Rounded, 15, 92, 45, pal::white);
    p.heart(240, 46, 18).fill(pal::white).clear();
    // Wallpaper dots between the messages.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 9; ++j)
            p.circle(30 + i * 44 + (j % 2) * 22, 72 + j * 32, 2.5)
                .fill(pal::pink.alpha(0.5))
                .clear();
    out.png("level_3_Mobile.png", p);

    // The message bubble at (507, 644), 224 x 80: holds the 200 x 55 text box at (511, 645).
    Canvas b(224, 80);
    b.roundRect(4, 3, 216, 70, 16).fill(pal::white).stroke(pal::rose, 3).clear();
    b.polygon({{14, 62}, {6, 78}, {30, 68}}).fill(pal::white).stroke(pal::rose, 3).clear();
    b.rect(12, 60, 20, 8).fill(pal::white).clear();
    out.png("mobile_White_popup.png", b);

    // The reply cards, 230 x 56 with a 216 x 48 card; a right or wrong reply wears a small
    // badge on its right edge, in the margin beside the 200 px reply text, so the badge never
    // covers a word. All three share the size, so a card keeps its box when its picture changes.
    struct Card {
        const char* name;
        Rgb fill, line;
        int mark;  // 0 none, 1 tick, 2 cross
    } cards[] = {
        {"Answer_Green_Popup.png", hex(0xC8F0D2), hex(0x3E9E5E), 0},
        {"Level_3_Right_Ans.png", hex(0x8EE39E), hex(0x2E8B47), 1},
        {"level_3_Wrong_Ans.png", hex(0xFFB0B0), hex(0xC0392B), 2},
    };
    for (const Card& k : cards) {
        Canvas c(230, 56);
        c.inset();
        c.roundRect(7, 4, 216, 48, 18).fill(k.fill).stroke(k.line, 3).clear();
        c.roundRect(20, 8, 190, 10, 5).fill(pal::white.alpha(0.45)).clear();
        cairo_t* cr = c.cr();
        const double bx = 221, by = 28, r = 8;
        if (k.mark == 1) {
            c.circle(bx, by, r).paint(pal::leaf, pal::ink, 1.5);
            c.clear();
            cairo_move_to(cr, bx - 4.5, by);
            cairo_line_to(cr, bx - 1, by + 3.5);
            cairo_line_to(cr, bx + 4.5, by - 3.5);
            c.stroke(pal::white, 2.5).clear();
        } else if (k.mark == 2) {
            c.circle(bx, by, r).paint(pal::coral.darker(0.15), pal::ink, 1.5);
            for (int s = -1; s <= 1; s += 2) {
                c.clear();
                cairo_move_to(cr, bx - 3.5, by - 3.5 * s);
                cairo_line_to(cr, bx + 3.5, by + 3.5 * s);
                c.stroke(pal::white, 2.5).clear();
            }
        }
        out.png(k.name, c);
    }
}

}  // namespace

REGISTER_ART("level3-rooms", rooms);
REGISTER_ART("level3-phone", phone);

}  // namespace art
