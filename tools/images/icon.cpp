// The desktop program's icon: the couple's faces under a heart on a round rose badge, the
// title screen's colours, drawn at 256 px (window managers and the install scale it down).
// Not named by the game: the desktop runner sets it on its window and the install ships it.
#include "tools/images/registry.h"

namespace art {

namespace {

void appIcon(Output& out) {
    Canvas c(256, 256);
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
    out.png("lumivale_icon.png", c);
}

}  // namespace

REGISTER_ART("app_icon", appIcon);

}  // namespace art
