// Pictures shared by every level: the countdown frame and hint button, the pointing hand and
// ring of the hint layer, the story and instruction panels of the level intro, and the
// level-complete and level-failed popups. The hand's finger tip is at 30 % of its width on its
// top edge, where the hint layer puts its anchor; the popup and panels are sized so that the
// titles, stars, texts and buttons placed on them by the screens land inside them.
#include "tools/images/registry.h"

namespace art {

namespace {

void levelHud(Output& out) {
    // Behind "00 : 00": yellow text in most levels, black in the kitchen, so a mid rose. 136
    // wide: level 6 centres it 75 from the right edge of the screen, and the frame keeps a few
    // pixels of the screen beside it there.
    Canvas t(136, 56);
    t.roundRect(3, 3, 130, 50, 25)
        .fillVertical(hex(0xE0709C), hex(0xB8416F), 0, 56)
        .stroke(pal::ink, 4)
        .clear();
    t.roundRect(14, 8, 108, 12, 6).fill(pal::white.alpha(0.3)).clear();
    out.png("txttime.png", t);

    Canvas h(120, 76);
    // Lower case, as on the kitchen's button: the cartoon face's capitals run "IN" into "M".
    button(h, 0, 0, 120, 76, pal::gold, "Hint");
    out.png("hint_button.png", h);
}

void hintHand(Output& out) {
    // A hand pointing up; the tip of the index finger is at (0.3 w, 0).
    const double w = 110;
    Canvas c(110, 150);
    c.inset();
    const double tipX = 0.3 * w;
    const Rgb line = pal::ink;
    c.roundRect(tipX - 36 + 8, 118, 76, 30, 8).paint(pal::sky, line, 3);  // cuff
    c.blob({{tipX - 20, 70},
            {tipX + 12, 56},
            {tipX + 60, 58},
            {tipX + 70, 80},
            {tipX + 64, 110},
            {tipX + 40, 124},
            {tipX - 8, 124},
            {tipX - 26, 100}})
        .paint(pal::skin, line, 3);
    for (int k = 0; k < 3; ++k)
        c.roundRect(tipX + 10 + k * 18, 52 + k * 4, 20, 34, 10).paint(pal::skin, line, 3);
    c.blob({{tipX - 18, 84}, {tipX - 30, 72}, {tipX - 28, 96}, {tipX - 12, 110}})
        .paint(pal::skin, line, 3);
    c.roundRect(tipX - 12, 1.5, 24, 86, 12).paint(pal::skin, line, 3);
    c.roundRect(tipX - 7, 6, 14, 14, 6).fill(pal::white.alpha(0.7));
    out.png("Hand_Indication.png", c);

    Canvas r(120, 120);
    r.circle(60, 60, 52).stroke(pal::white, 12).stroke(pal::gold, 7).clear();
    r.circle(60, 60, 40).stroke(pal::gold.alpha(0.5), 4).clear();
    out.png("Round_indication.png", r);
}

void storyPanels(Output& out) {
    // The story panel (820 x 640, centred): a berry ribbon at the top for the white title, a
    // framed paper inside for the red story text, room at the bottom for the continue button.
    Canvas p(820, 640);
    panel(p, 0, 0, 820, 640, pal::rose, pal::cream);
    p.roundRect(110, 44, 600, 80, 30)
        .fillVertical(pal::berry.lighter(0.1), pal::berry.darker(0.1), 44, 124)
        .stroke(pal::ink, 4)
        .clear();
    for (double x : {70.0, 750.0}) p.heart(x, 84, 56).paint(pal::coral, pal::ink, 3);
    // A thin frame around the story, not ruled lines: the texts run to three, four or five lines
    // centred on the panel, and no one set of rules would sit under all of them.
    p.roundRect(44, 146, 732, 340, 20).stroke(pal::peach.alpha(0.6), 3).clear();
    out.png("Object_Panal.png", p);

    Canvas cont(240, 84);
    button(cont, 0, 0, 240, 84, pal::leaf, "Continue");
    out.png("popup_Contunie.png", cont);

    // The instruction panel is shown at 0.8 around the screen's centre, its text wrapped at 580
    // around x 528 and its button at 526: the panel stands right of the picture's centre (a
    // clear strip on the left), so that its paper runs 16 px beyond the text on both sides.
    const double left = 56, w = 836;
    Canvas i(left + w, 600);
    panel(i, left, 0, w, 600, pal::teal, pal::cream);
    const double mid = left + w / 2;
    i.roundRect(mid - 200, 36, 400, 84, 32)
        .fill(pal::teal.darker(0.2))
        .stroke(pal::ink, 4)
        .clear();
    i.text("How to play", Font::Cartoon, 50, mid, 78, pal::white, pal::ink, 7);
    i.star(mid - 290, 78, 40, 18).paint(pal::gold, pal::ink, 3);
    i.star(mid + 290, 78, 40, 18).paint(pal::gold, pal::ink, 3);
    out.png("hint_object_Tap.png", i);
}

void stars(Canvas& c, const Rgb& fill, const Rgb& line) {
    // Three stars, the middle one larger and higher, across 340 x 110, each with its outline
    // clear of the picture's edges (the middle one's top point at y 4).
    c.star(62, 62, 50, 22, 5, -90).paint(fill, line, 4);
    c.star(170, 58, 54, 24, 5, -90).paint(fill, line, 4);
    c.star(278, 62, 50, 22, 5, -90).paint(fill, line, 4);
}

void resultScreens(Output& out) {
    // Popup 540 x 480 around the centre: stars at +90, title at 0, buttons at -106 from the
    // centre on the complete screen; title at +66 and buttons near -77 on the failed one.
    Canvas p(540, 480);
    panel(p, 0, 0, 540, 480, pal::lilac, pal::cream);
    p.roundRect(40, 14, 460, 40, 20).fill(pal::lilac.darker(0.15)).clear();
    for (double x : {60.0, 480.0}) p.heart(x, 34, 34).paint(pal::rose, pal::ink, 3);
    out.png("level_fail_popup.png", p);

    Canvas well(420, 110);
    well.inset(8);
    well.text("Well Done!", Font::Cartoon, 78, 210, 55, pal::sun, pal::berry, 14);
    out.png("Well_Done.png", well);
    Canvas over(420, 110);
    over.text("Game Over", Font::Cartoon, 78, 210, 55, pal::coral.lighter(0.2), pal::plum, 14);
    out.png("Game_Over.png", over);

    Canvas shadow(340, 110);
    stars(shadow, hex(0x9A8F99), hex(0x6B5F6A));
    out.png("Star_Shadow.png", shadow);
    Canvas full(340, 110);
    stars(full, pal::gold, pal::ink);
    full.star(170, 46, 17, 7.5, 5, -90).fill(pal::white.alpha(0.5));
    out.png("Star_image.png", full);

    roundButtons(out, 104,
                 {{"LF_Btn_Level.png", pal::orange, "@menu"},
                  {"LF_Btn_Replay.png", pal::sky, "@replay"},
                  {"Btn_Next.png", pal::leaf, "@next"}});
}

}  // namespace

REGISTER_ART("framework-hud", levelHud);
REGISTER_ART("framework-hint-hand", hintHand);
REGISTER_ART("framework-story", storyPanels);
REGISTER_ART("framework-results", resultScreens);

}  // namespace art
