// Pictures of the first dress-up level, and the scenery the love-meter and both dress-up levels
// share: the waterside in morning light with a lawn where the character stands, the drifting
// cloud, the wicker chair behind her, the side panels the outfit lists scroll over, the Done
// button, and the blouses (B_n) and skirts (D_n) of the two lists. The panels are 124 wide, so
// the 100 px pictures the lists centre on half a panel's width fit inside them.
#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

using l38::Y;

void scenery(Output& out) {
    Canvas bg(1024, 768);
    l38::waterside(bg, false, hex(0x9EE07A), hex(0x5DB050));
    // A stone path to the water and flowers on the lawn.
    bg.polygon({{420, 768}, {600, 768}, {540, Y(404)}, {480, Y(404)}})
        .fill(hex(0xE8DCC0))
        .stroke(hex(0xB8A888), 3)
        .clear();
    for (int k = 0; k < 8; ++k) {
        const double y = Y(30 + k * 46), w = 120 - k * 10;
        bg.roundRect(510 - w / 2, y - 14, w, 24, 10)
            .fill(hex(0xD6C8A8))
            .stroke(hex(0xB8A888), 2)
            .clear();
    }
    const Rgb petals[] = {pal::rose, pal::gold, pal::white, pal::lilac, pal::orange};
    for (int i = 0; i < 30; ++i) {
        const double x = 20 + (i * 131) % 990, y = 20 + (i * 53) % 360;
        if (x > 400 && x < 620) continue;
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * 3.14159 / 5;
            bg.circle(x + 6 * std::cos(a), Y(y) + 6 * std::sin(a), 5).fill(petals[i % 5]).clear();
        }
        bg.circle(x, Y(y), 3.5).fill(pal::gold.darker(0.2)).clear();
    }
    out.jpg("level_7_bg.jpg", bg);

    Canvas cl(220, 110);
    l38::cloud(cl, 4, 4, 212, 102);
    out.png("level_7_Cloud.png", cl);

    // A wicker armchair with a cushion, 200 x 240 at (502, 370).
    Canvas ch(200, 240);
    const Rgb wicker = hex(0xE0B070), wickerDark = hex(0xA8763A);
    ch.roundRect(22, 6, 156, 150, 60).fill(wicker).stroke(pal::ink, 4).clear();
    for (int k = 0; k < 6; ++k)
        ch.rect(34, 30 + k * 20, 132, 3).fill(wickerDark.alpha(0.6)).clear();
    for (int k = 0; k < 7; ++k)
        ch.rect(40 + k * 20, 20, 3, 130).fill(wickerDark.alpha(0.4)).clear();
    ch.roundRect(6, 110, 40, 90, 16).paint(wicker, pal::ink, 4);
    ch.roundRect(154, 110, 40, 90, 16).paint(wicker, pal::ink, 4);
    ch.roundRect(30, 140, 140, 56, 22)
        .fillVertical(pal::pink, pal::rose, 140, 196)
        .stroke(pal::ink, 4)
        .clear();
    ch.heart(100, 166, 26).fill(pal::white.alpha(0.6)).clear();
    ch.rect(30, 196, 12, 40).paint(wickerDark, pal::ink, 3);
    ch.rect(158, 196, 12, 40).paint(wickerDark, pal::ink, 3);
    out.png("level_7_Chair.png", ch);

    // A side panel, 124 x 620: the lists put their pictures half its width in from their left
    // edges (at 25 or 30, and 865 or 873), which lands them on the panels at 87 and 937.
    Canvas p(124, 620);
    p.inset(6);
    p.roundRect(4, 4, 116, 612, 24)
        .fillVertical(hex(0xFFE6EE, 0.95), hex(0xFFD0DC, 0.95), 4, 616)
        .stroke(pal::wood, 6)
        .clear();
    p.roundRect(12, 12, 100, 596, 18).stroke(pal::gold, 2.5).clear();
    p.heart(62, 10, 26).paint(pal::rose, pal::ink, 2.5);
    p.heart(62, 610, 26).paint(pal::rose, pal::ink, 2.5);
    out.png("level_7_Panal.png", p);

    Canvas d(116, 60);
    button(d, 0, 0, 116, 60, pal::leaf, "Done");
    out.png("btn_Done.png", d);
}

void outfits(Output& out) {
    // Level 7 stands its left pictures 5 right of their panel's centre, its right ones 2 left.
    l38::garmentList(out, l38::Garment::Blouse, "B_", -5);
    l38::garmentList(out, l38::Garment::Skirt, "D_", 2);
}

}  // namespace

REGISTER_ART("level7-scenery", scenery);
REGISTER_ART("level7-outfits", outfits);

}  // namespace art
