// Pictures of the screens outside the levels: the loading and title screens (one background,
// the title, the loading bar, the buttons and sparkles), level select (background, dark veil,
// rays, the eight level cards, arrow, Home) and the settings panel with its exit popup.
// Sizes follow the layouts: buttons in the settings column sit 96 px apart, so they stay
// under 90 px; the exit popup's buttons stand 300 px right of the centre inside its frame.
#include <cmath>
#include <string>

#include "tools/images/registry.h"

namespace art {

namespace {

// A soft wedding-hall backdrop: a warm gradient, bunting across the top, a floor and flowers.
void weddingHall(Canvas& c) {
    c.floodVertical(hex(0xFFD6C2), hex(0xFFB199));
    // Arch of drapes behind the couple.
    for (int i = 0; i < 7; ++i) {
        double x = 512 + (i - 3) * 150;
        c.ellipse(x, 120, 95, 190).fill(pal::pink.alpha(0.35)).clear();
    }
    c.circle(620, 360, 230)
        .fillRadial(pal::sun.alpha(0.55), pal::sun.alpha(0), 620, 360, 230)
        .clear();
    // Floor.
    c.rect(0, 560, 1024, 208).fillVertical(hex(0xE89A7A), hex(0xC4704F), 560, 768).clear();
    for (int i = 0; i < 9; ++i) c.rect(i * 128, 560, 2, 208).fill(hex(0xB05F42, 0.4)).clear();
    // Bunting.
    cairo_t* cr = c.cr();
    c.clear();
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, 300, 110, 724, 110, 1024, 30);
    c.stroke(pal::ink, 3).clear();
    const Rgb flags[] = {pal::coral, pal::gold, pal::mint, pal::sky, pal::rose, pal::lilac};
    for (int i = 0; i < 14; ++i) {
        double t = (i + 0.5) / 14, x = t * 1024;
        double y = 30 + 4 * 60 * t * (1 - t) * 1.0;
        c.polygon({{x - 26, y}, {x + 26, y}, {x, y + 48}}).paint(flags[i % 6], pal::ink, 2.5);
    }
    // Flower pots at the sides.
    for (double x : {70.0, 954.0}) {
        c.roundRect(x - 45, 600, 90, 100, 16).paint(pal::wood, pal::ink, 3);
        for (int k = 0; k < 5; ++k) {
            double fx = x - 40 + k * 20, fy = 560 - (k % 2) * 30;
            c.circle(fx, fy, 22).paint(k % 2 ? pal::rose : pal::gold, pal::ink, 2.5);
            c.circle(fx, fy, 8).fill(pal::cream);
        }
    }
}

void backgrounds(Output& out) {
    Canvas hall(1024, 768);
    weddingHall(hall);
    out.png("bg_main.png", hall);

    // Level select: a starry dusk garden, as a real JPEG.
    Canvas sel(1024, 768);
    sel.floodVertical(hex(0x5B3C88), hex(0xFF9E7A));
    for (int i = 0; i < 60; ++i) {
        double x = std::fmod(i * 173.3, 1024), y = std::fmod(i * 97.7, 420);
        sel.star(x, y, 7 + (i % 3) * 3, 3 + (i % 3)).fill(pal::sun.alpha(0.8)).clear();
    }
    sel.ellipse(512, 820, 800, 200).fill(hex(0x6FBF73)).stroke(pal::ink, 4).clear();
    for (int i = 0; i < 12; ++i) {
        double x = 40 + i * 86;
        sel.circle(x, 650 + (i % 2) * 18, 16).paint(i % 2 ? pal::pink : pal::cream, pal::ink, 2);
    }
    out.jpg("Level_BG.jpg", sel);

    // A veil over the whole screen (it must cover every pixel: screens rely on it to take
    // every touch that misses their buttons).
    Canvas veil(1024, 768);
    veil.flood(hex(0x000000, 0.55));
    out.png("black_screen.png", veil);

    // Rays, large enough to keep the corners lit while they turn.
    Canvas ray(1100, 1100);
    rays(ray, 550, 550, 550, 18, pal::sun.alpha(0.55));
    ray.circle(550, 550, 260)
        .fillRadial(pal::white.alpha(0.5), pal::white.alpha(0), 550, 550, 260)
        .clear();
    out.png("level_Ray.png", ray);
}

void title(Output& out) {
    // The sparkles of the title screen sit inside a 320 x 300 box of the title's own space.
    Canvas t(330, 300);
    t.heart(165, 150, 300).fillVertical(pal::pink, pal::rose, 20, 290).stroke(pal::ink, 5).clear();
    t.heart(165, 150, 250).stroke(pal::white.alpha(0.7), 4).clear();
    t.text("Lumi", Font::Cartoon, 86, 165, 115, pal::white, pal::berry, 14);
    t.text("vale", Font::Cartoon, 86, 165, 195, pal::sun, pal::berry, 14);
    t.roundRect(60, 236, 210, 36, 18).paint(pal::gold, pal::ink, 3);
    t.text("a wedding story", Font::Rounded, 19, 165, 254, pal::ink);
    out.png("title.png", t);

    // Loading bar: a frame and a fill that fits inside it.
    Canvas back(620, 64);
    back.roundRect(4, 4, 612, 56, 28).paint(hex(0x7A3E2A), pal::ink, 5);
    back.roundRect(14, 14, 592, 36, 18).fill(hex(0x3A1E14));
    out.png("Progress_back.png", back);
    Canvas bar(592, 36);
    bar.inset();
    bar.roundRect(0, 0, 592, 36, 18).fillVertical(pal::sun, pal::orange, 0, 36).clear();
    bar.roundRect(12, 5, 568, 10, 5).fill(pal::white.alpha(0.45)).clear();
    for (int i = 0; i < 14; ++i) bar.heart(24 + i * 42, 22, 16).fill(pal::rose.alpha(0.5)).clear();
    out.png("Progress_bar.png", bar);

    Canvas play(240, 120);
    button(play, 0, 0, 240, 120, pal::leaf, "PLAY");
    out.png("Play_main_screen.png", play);

    Canvas glow(320, 320);
    rays(glow, 160, 160, 160, 12, pal::sun.alpha(0.8));
    glow.circle(160, 160, 90)
        .fillRadial(pal::white.alpha(0.7), pal::white.alpha(0), 160, 160, 90)
        .clear();
    out.png("Play_Back_Ray.png", glow);

    roundButtons(out, 88,
                 {{"Main_Star_Bt.png", pal::gold, "@star"},
                  {"Main_Speaker_ON.png", pal::teal, "@speaker_on"},
                  {"Main_Speaker_Off.png", pal::gray, "@speaker_off"},
                  {"main_screen_More_Apps.png", pal::lilac, "@more"}});

    // A four-pointed twinkle.
    Canvas sp(56, 56);
    sp.circle(28, 28, 28).fillRadial(pal::white.alpha(0.9), pal::sun.alpha(0), 28, 28, 28).clear();
    sp.star(28, 28, 27, 6, 4).fill(pal::white).clear();
    sp.star(28, 28, 14, 4, 4, -45).fill(pal::sun).clear();
    out.png("toolComplete.png", sp);
}

// The eight level cards: a number, a small picture of what the level is about and its name.
void levelIcon(Canvas& c, int level) {
    const Rgb tints[] = {pal::rose,  pal::orange, pal::sky,  pal::teal,
                         pal::lilac, pal::coral,  pal::pink, pal::mint};
    const char* names[] = {"Wedding Night",  "First Cooking", "Honeymoon Chat", "Packing Bags",
                           "Passport Check", "Love Meter",    "Dress Up",       "Dress Up 2"};
    const Rgb tint = tints[level - 1];
    panel(c, 10, 10, 420, 360, tint, pal::cream);
    const double cx = 215;
    switch (level) {
        case 1:  // a bed with a heart over it
            c.roundRect(110, 180, 210, 70, 18).paint(pal::rose, pal::ink, 4);
            c.roundRect(120, 150, 70, 40, 14).paint(pal::white, pal::ink, 3);
            c.roundRect(240, 150, 70, 40, 14).paint(pal::white, pal::ink, 3);
            c.heart(cx, 105, 90).paint(pal::coral, pal::ink, 4);
            break;
        case 2:  // a pan with an egg
            c.roundRect(270, 170, 90, 20, 10).paint(pal::woodDark, pal::ink, 4);
            c.ellipse(190, 180, 95, 42).paint(pal::steel, pal::ink, 4);
            c.blob({{150, 170}, {190, 150}, {235, 165}, {225, 195}, {170, 200}})
                .paint(pal::white, pal::ink, 3);
            c.circle(192, 175, 17).paint(pal::gold, pal::ink, 3);
            break;
        case 3:  // a phone with chat bubbles
            c.roundRect(165, 70, 100, 180, 16).paint(pal::night, pal::ink, 4);
            c.roundRect(175, 85, 80, 140, 6).fill(pal::white);
            c.roundRect(182, 100, 50, 22, 8).fill(pal::sky);
            c.roundRect(198, 132, 50, 22, 8).fill(pal::pink);
            c.roundRect(182, 164, 50, 22, 8).fill(pal::sky);
            break;
        case 4:  // a suitcase
            c.roundRect(190, 80, 60, 40, 10).stroke(pal::ink, 8);
            c.roundRect(125, 105, 180, 140, 18).paint(pal::orange, pal::ink, 4);
            c.rect(160, 105, 14, 140).fill(pal::woodDark);
            c.rect(256, 105, 14, 140).fill(pal::woodDark);
            break;
        case 5:  // a passport
            c.roundRect(150, 70, 130, 180, 12).paint(pal::berry, pal::ink, 4);
            c.circle(215, 140, 38).stroke(pal::gold, 5);
            c.text("PASSPORT", Font::SansBold, 18, 215, 215, pal::gold);
            break;
        case 6:  // a love meter
            c.roundRect(120, 175, 190, 36, 18).paint(pal::white, pal::ink, 4);
            c.roundRect(124, 179, 130, 28, 14).fill(pal::rose);
            c.heart(cx, 110, 100).paint(pal::coral, pal::ink, 4);
            break;
        default: {  // a dress on a hanger
            c.clear();
            cairo_arc(c.cr(), cx, 80, 14, 3.14159, 2 * 3.14159);
            c.stroke(pal::ink, 4).clear();
            c.polygon({{cx, 94}, {cx - 60, 120}, {cx + 60, 120}}).stroke(pal::ink, 4);
            c.blob({{cx - 30, 118},
                    {cx + 30, 118},
                    {cx + 40, 160},
                    {cx + 80, 250},
                    {cx - 80, 250},
                    {cx - 40, 160}})
                .paint(level == 7 ? pal::rose : pal::sky, pal::ink, 4);
            c.star(cx, 190, 18, 8).fill(pal::gold);
            break;
        }
    }
    c.clear();
    c.circle(70, 70, 46).paint(pal::gold, pal::ink, 5);
    c.text(std::to_string(level), Font::Cartoon, 56, 70, 70, pal::white, pal::ink, 8);
    double size = c.fitText(names[level - 1], Font::Cartoon, 42, 360);
    c.text(names[level - 1], Font::Cartoon, size, 220, 315, pal::white, tint.darker(0.4), 9);
}

void levelSelect(Output& out) {
    for (int i = 1; i <= 8; ++i) {
        Canvas icon(440, 380);
        levelIcon(icon, i);
        out.png("Level_Icon_" + std::to_string(i) + ".png", icon);
    }
    roundButtons(out, 110, {{"level_Next.png", pal::orange, "@next"}});
    roundButtons(out, 100, {{"Home.png", pal::coral, "@home"}});
}

void settings(Output& out) {
    roundButtons(out, 86,
                 {{"Setting.png", pal::steel, "@gear"},
                  {"Btn_Menu.png", pal::orange, "@menu"},
                  {"Speaker_On.png", pal::teal, "@speaker_on"},
                  {"Speaker_OFF.png", pal::gray, "@speaker_off"}});

    // The exit popup: an old television whose screen asks the question; the three buttons stand
    // on its right-hand control strip (300 px right of the centre at 1.2 x scale).
    Canvas tv(640, 440);
    tv.roundRect(8, 8, 624, 424, 48)
        .fillVertical(pal::wood.lighter(0.15), pal::woodDark, 0, 440)
        .stroke(pal::ink, 6)
        .clear();
    tv.roundRect(36, 40, 440, 360, 40).fill(hex(0x2E2440)).stroke(pal::ink, 5).clear();
    tv.roundRect(52, 56, 408, 328, 30)
        .fillRadial(hex(0x6FA8C8), hex(0x2D4A6A), 220, 180, 300)
        .clear();
    tv.heart(256, 170, 150).paint(pal::rose, pal::ink, 5);
    tv.text("Leaving?", Font::Cartoon, 52, 256, 300, pal::white, pal::ink, 8);
    tv.roundRect(500, 40, 110, 360, 24).fill(pal::woodDark.darker(0.2)).stroke(pal::ink, 4).clear();
    for (int k = 0; k < 4; ++k) tv.rect(470 + k * 40, 410, 20, 16).fill(pal::ink).clear();
    out.png("Tv_PopupBG.png", tv);

    roundButtons(out, 110,
                 {{"UP_ExitYes.png", pal::leaf, "@yes"},
                  {"UP_ExitNo.png", pal::coral, "@no"},
                  {"UP_MoreGamesButon.png", pal::lilac, "@more"}});
    Canvas q(760, 96);
    q.roundRect(4, 4, 752, 88, 44).fill(pal::cream.alpha(0.92)).stroke(pal::ink, 4).clear();
    q.text("Do you want to leave this level?", Font::Cartoon, 44, 380, 48, pal::berry);
    out.png("Up_TextExitPopup.png", q);
}

}  // namespace

REGISTER_ART("screens-backgrounds", backgrounds);
REGISTER_ART("screens-title", title);
REGISTER_ART("screens-level-select", levelSelect);
REGISTER_ART("screens-settings", settings);

}  // namespace art
