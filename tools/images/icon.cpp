// The program's icon: the couple's faces under a heart on a round rose badge, the title screen's
// colours. Drawn at 256 px for the desktop (window managers and the install scale it down), and
// at 192 and 512 px for the web page's manifest (a phone's home screen and its splash screen).
// Not named by the game: the desktop runner sets it on its window, the install and the page ship
// it.
#include "tools/images/registry.h"

namespace art {

namespace {

// The badge on a canvas `size` pixels square, drawn in the 256 px design's coordinates.
void drawIcon(Canvas& c, int size) {
    const double k = size / 256.0;
    cairo_scale(c.cr(), k, k);
    c.circle(128, 128, 122).fillRadial(pal::pink, pal::rose, 128, 100, 140).stroke(pal::ink, 6);
    c.heart(128, 72, 96).paint(pal::coral, pal::ink, 5);
    PersonStyle groom;
    groom.top = pal::night;
    PersonStyle bride;
    bride.longHair = true;
    bride.dress = true;
    face(c, 86, 166, 46, groom);
    face(c, 170, 166, 46, bride);
    c.star(204, 64, 20, 9).paint(pal::gold, pal::ink, 3);
}

void appIcon(Output& out) {
    for (const int size : {256, 192, 512}) {
        Canvas c(size, size);
        drawIcon(c, size);
        out.png(size == 256 ? std::string("lumivale_icon.png")
                            : "lumivale_icon_" + std::to_string(size) + ".png",
                c);
    }
}

}  // namespace

REGISTER_ART("app_icon", appIcon);

}  // namespace art
