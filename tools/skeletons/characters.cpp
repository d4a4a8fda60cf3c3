// Cartoon people for the skeleton generator: a head, hair, torso, arms, legs and clothes, each on
// its own slot so animations move them, plus the garments of the dress-up lists. Proportions are
// child-book ones (big head, short body) in a warm palette with soft dark outlines.
#include "characters.h"

#include <cmath>

namespace lvgen {
namespace {

// Outline colour for skin and facial features. Clothes, hair and shoes mostly take a darkened
// shade of their own colour from darker() instead, so a recoloured garment keeps a matching edge.
const unsigned kLine = 0x5b3a29;

// Scales red, green and blue separately and drops the fraction. For 0xe84a3c at 0.6, 232, 74 and
// 60 become 139, 44 and 36, giving 0x8b2c24. The factor must stay between 0 and 1: above 1 a
// bright channel could pass 255 and spill its extra bit into the channel next to it.
unsigned darker(unsigned rgb, double f) {
    const auto c = [&](int shift) {
        return static_cast<unsigned>(((rgb >> shift) & 0xff) * f) << shift;
    };
    return c(16) | c(8) | c(0);
}

// Rounds to the nearest whole pixel rather than cutting off, so a product that lands a hair under
// a whole number because of floating point does not lose a pixel.
int px(double v) {
    return static_cast<int>(std::lround(v));
}

// Paints from back to front in fractions of the picture's size, with y growing downwards. The ears
// come before the face, so the face oval covers their inner halves. In side view the head looks
// towards positive x: one ear, one eye, one cheek and a nose at the right edge.
void drawHead(cairo_t* cr, double w, double h, const Look& look) {
    const double cx = look.side ? w * 0.47 : w / 2, cy = h * 0.55;
    const double rx = w * 0.42, ry = h * 0.42;
    if (!look.side) {  // ears
        ellipse(cr, cx - rx, cy + h * 0.02, w * 0.07, h * 0.09);
        fillStroke(cr, look.skin, kLine, 2);
        ellipse(cr, cx + rx, cy + h * 0.02, w * 0.07, h * 0.09);
        fillStroke(cr, look.skin, kLine, 2);
    } else {
        ellipse(cr, cx - w * 0.08, cy + h * 0.02, w * 0.07, h * 0.09);
        fillStroke(cr, look.skin, kLine, 2);
        ellipse(cr, cx + rx * 0.98, cy + h * 0.08, w * 0.08, h * 0.07);  // nose
        fillStroke(cr, look.skin, kLine, 2);
    }
    ellipse(cr, cx, cy, rx, ry);
    fillStroke(cr, look.skin, kLine, 2.5);
    // The face oval has just drawn its outline across the nose. A slightly smaller patch of plain
    // skin (0.07w by 0.06h inside 0.08w by 0.07h) hides that line, so nose and face read as one
    // shape while the nose keeps its outer outline.
    if (look.side) {
        ellipse(cr, cx + rx * 0.98, cy + h * 0.08, w * 0.07, h * 0.06);
        setColor(cr, look.skin);
        cairo_fill(cr);
    }
    const std::vector<double> eyes = look.side
                                         ? std::vector<double>{cx + rx * 0.55}
                                         : std::vector<double>{cx - rx * 0.38, cx + rx * 0.38};
    // Each eye is stacked as white, dark pupil, then a small highlight, so the order matters. In
    // side view the pupil shifts 0.02w forward to look the way the head faces.
    for (double ex : eyes) {
        ellipse(cr, ex, cy - h * 0.02, w * 0.075, h * 0.085);
        fillStroke(cr, 0xffffff, kLine, 1.5);
        ellipse(cr, ex + (look.side ? w * 0.02 : 0), cy - h * 0.01, w * 0.045, h * 0.055);
        setColor(cr, 0x3a2618);
        cairo_fill(cr);
        ellipse(cr, ex + w * 0.015, cy - h * 0.03, w * 0.015, h * 0.017);
        setColor(cr, 0xffffff);
        cairo_fill(cr);
        if (look.girl) {  // lashes
            cairo_set_line_width(cr, 2);
            setColor(cr, 0x3a2618);
            // Three lashes fan out because the tips use a wider step than the roots: 0.06w against
            // 0.04w. The middle one, with i at 0, stands upright.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, ex + i * w * 0.04, cy - h * 0.1);
                cairo_line_to(cr, ex + i * w * 0.06, cy - h * 0.14);
            }
            cairo_stroke(cr);
        }
    }
    // cheeks and smile
    const std::vector<double> cheeks = look.side
                                           ? std::vector<double>{cx + rx * 0.35}
                                           : std::vector<double>{cx - rx * 0.6, cx + rx * 0.6};
    for (double chx : cheeks) {
        ellipse(cr, chx, cy + h * 0.12, w * 0.07, h * 0.045);
        setColor(cr, 0xf28b8b, 0.6);
        cairo_fill(cr);
    }
    const double mx = look.side ? cx + rx * 0.62 : cx;
    cairo_set_line_width(cr, 3);
    setColor(cr, look.girl ? 0xd23c55 : 0x8a3a2a);
    // With y pointing down, angles from 0.2 to 0.8 of pi cover the lower part of the circle, which
    // makes a smile. Cairo joins an arc to an existing current point with a line; the cairo_fill
    // that ends the cheek loop has cleared the path, so no stray line appears.
    cairo_arc(cr, mx, cy + h * 0.1, w * 0.11, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
}

// Draws the fringe that lies over the forehead, then whatever sits on top of it. A tiara or cap
// has to follow the hair fill or it would be painted over. The bow is left out in side view.
void drawHairFront(cairo_t* cr, double w, double h, const Look& look) {
    cairo_new_path(cr);
    if (look.side) {
        cairo_move_to(cr, w * 0.1, h * 0.95);
        // The control point at -0.15h lies above the picture, but the curve is only pulled towards
        // it. Halfway along, the height is (0.95 + 0.3 - 0.45 + 0.55) / 8, about 0.17h, still
        // inside.
        cairo_curve_to(cr, w * 0.0, h * 0.1, w * 0.6, -h * 0.15, w * 0.92, h * 0.55);
        cairo_curve_to(cr, w * 0.7, h * 0.45, w * 0.5, h * 0.55, w * 0.35, h * 0.75);
        cairo_line_to(cr, w * 0.3, h * 0.98);
    } else {
        cairo_move_to(cr, w * 0.04, h * 0.95);
        cairo_curve_to(cr, w * 0.0, h * 0.05, w * 1.0, h * 0.05, w * 0.96, h * 0.95);
        cairo_curve_to(cr, w * 0.8, h * 0.55, w * 0.62, h * 0.62, w * 0.5, h * 0.5);
        cairo_curve_to(cr, w * 0.38, h * 0.66, w * 0.2, h * 0.55, w * 0.04, h * 0.95);
    }
    cairo_close_path(cr);
    fillStroke(cr, look.hair, darker(look.hair, 0.6), 2);
    if (look.extra == Look::Bride) {  // a little tiara
        starPath(cr, w * 0.5, h * 0.22, h * 0.16);
        fillStroke(cr, 0xffe070, 0xc89a20, 1.5);
    }
    if (look.extra == Look::Cap) {
        roundedRect(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.55, h * 0.25);
        fillStroke(cr, 0xe84a3c, darker(0xe84a3c, 0.6), 2);
        roundedRect(cr, look.side ? w * 0.6 : w * 0.2, h * 0.5, w * 0.6, h * 0.18, h * 0.09);
        fillStroke(cr, 0xc0302a, darker(0xe84a3c, 0.5), 2);
    }
    if (look.girl && !look.side) {  // a bow
        heartPath(cr, w * 0.82, h * 0.42, h * 0.3);
        fillStroke(cr, 0xff6f9a, 0xb8345e, 1.5);
    }
}

// Draws the hair that hangs behind the body, in one of three exclusive shapes. The bride is tested
// first, so her veil wins over the ponytail even in side view. addPerson asks for this picture
// only for girls and brides.
void drawHairBack(cairo_t* cr, double w, double h, const Look& look) {
    if (look.extra == Look::Bride) {  // veil
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.5, 0);
        cairo_curve_to(cr, w * 1.05, h * 0.2, w * 1.0, h * 0.8, w * 0.95, h);
        cairo_line_to(cr, w * 0.05, h);
        cairo_curve_to(cr, 0, h * 0.8, -w * 0.05, h * 0.2, w * 0.5, 0);
        cairo_close_path(cr);
        fillStroke(cr, 0xffffff, 0xd8d0e0, 2, 0.85);
        // The hair cap goes on after the veil, so it covers the upper middle of the veil and shows
        // at full strength rather than through the 0.85 opacity.
        ellipse(cr, w * 0.5, h * 0.3, w * 0.4, h * 0.28);
        fillStroke(cr, look.hair, darker(look.hair, 0.6), 2);
        return;
    }
    cairo_new_path(cr);
    if (look.side) {  // ponytail behind
        ellipse(cr, w * 0.45, h * 0.3, w * 0.4, h * 0.28);
        fillStroke(cr, look.hair, darker(look.hair, 0.6), 2);
        cairo_move_to(cr, w * 0.15, h * 0.3);
        cairo_curve_to(cr, -w * 0.05, h * 0.6, w * 0.05, h * 0.9, w * 0.2, h * 0.98);
        cairo_curve_to(cr, w * 0.3, h * 0.7, w * 0.35, h * 0.5, w * 0.3, h * 0.3);
        cairo_close_path(cr);
        fillStroke(cr, look.hair, darker(look.hair, 0.6), 2);
        return;
    }
    cairo_move_to(cr, w * 0.5, h * 0.02);
    cairo_curve_to(cr, w * 1.02, h * 0.02, w * 1.0, h * 0.6, w * 0.92, h * 0.98);
    cairo_curve_to(cr, w * 0.7, h * 0.9, w * 0.3, h * 0.9, w * 0.08, h * 0.98);
    cairo_curve_to(cr, 0, h * 0.6, -w * 0.02, h * 0.02, w * 0.5, h * 0.02);
    cairo_close_path(cr);
    fillStroke(cr, look.hair, darker(look.hair, 0.6), 2);
}

// The neck goes first so the top of the garment covers its lower end. The garment is filled in the
// look's colour, and the switch then adds what marks the outfit.
void drawTorso(cairo_t* cr, double w, double h, const Look& look) {
    // neck
    roundedRect(cr, w * 0.38, 0, w * 0.24, h * 0.2, 4);
    fillStroke(cr, look.skin, kLine, 2);
    cairo_new_path(cr);
    // The waist is an inset taken from both sides, so the hem is 0.72w wide for a girl and 0.88w
    // otherwise.
    const double waist = look.girl ? w * 0.14 : w * 0.06;
    cairo_move_to(cr, w * 0.12, h * 0.12);
    cairo_curve_to(cr, w * 0.3, h * 0.06, w * 0.7, h * 0.06, w * 0.88, h * 0.12);
    cairo_curve_to(cr, w * 1.0, h * 0.2, w * 0.98, h * 0.4, w - waist, h * 0.98);
    cairo_line_to(cr, waist, h * 0.98);
    cairo_curve_to(cr, w * 0.02, h * 0.4, 0, h * 0.2, w * 0.12, h * 0.12);
    cairo_close_path(cr);
    fillStroke(cr, look.top, darker(look.top, 0.55), 2.5);
    // A plain top ends here with no buttons, tie or apron, leaving a bare base for dress-up
    // garments. drawArm reads the same flag to leave out the sleeves.
    if (look.plainTop) return;
    switch (look.extra) {
        case Look::Groom:
            cairo_move_to(cr, w * 0.36, h * 0.1);
            cairo_line_to(cr, w * 0.5, h * 0.55);
            cairo_line_to(cr, w * 0.64, h * 0.1);
            cairo_close_path(cr);
            fillStroke(cr, 0xffffff, 0xbbbbbb, 1.5);
            // The two halves of the bow tie are closed triangles meeting at (0.5w, 0.17h). Both
            // are put in one path so a single fill and stroke paints them together.
            cairo_move_to(cr, w * 0.5, h * 0.17);
            cairo_line_to(cr, w * 0.38, h * 0.1);
            cairo_line_to(cr, w * 0.38, h * 0.24);
            cairo_close_path(cr);
            cairo_move_to(cr, w * 0.5, h * 0.17);
            cairo_line_to(cr, w * 0.62, h * 0.1);
            cairo_line_to(cr, w * 0.62, h * 0.24);
            cairo_close_path(cr);
            fillStroke(cr, 0xd8283c, 0x80101c, 1.5);
            break;
        case Look::Office:
            cairo_move_to(cr, w * 0.5, h * 0.12);
            cairo_line_to(cr, w * 0.44, h * 0.2);
            cairo_line_to(cr, w * 0.5, h * 0.7);
            cairo_line_to(cr, w * 0.56, h * 0.2);
            cairo_close_path(cr);
            fillStroke(cr, 0x23408e, 0x101c40, 1.5);
            break;
        case Look::Bride:
            for (int i = 0; i < 3; ++i) {
                // Both radii are taken from w, so the beads stay round whatever the height of the
                // torso picture.
                ellipse(cr, w * (0.3 + i * 0.2), h * 0.2, w * 0.05, w * 0.05);
                fillStroke(cr, 0xffd6e6, 0xd8a0b8, 1);
            }
            break;
        case Look::Apron:
            roundedRect(cr, w * 0.22, h * 0.3, w * 0.56, h * 0.7, 6);
            fillStroke(cr, 0xfff4d8, 0xc8a878, 2);
            heartPath(cr, w * 0.5, h * 0.62, w * 0.22);
            fillStroke(cr, 0xf26d7d, 0xa83a48, 1.5);
            break;
        // Looks without a case of their own, the cap among them, get three buttons down the front
        // at 0.35, 0.55 and 0.75 of the height.
        default:
            for (int i = 0; i < 3; ++i) {
                ellipse(cr, w * 0.5, h * (0.35 + i * 0.2), w * 0.035, w * 0.035);
                setColor(cr, darker(look.top, 0.5));
                cairo_fill(cr);
            }
    }
}

// Takes a colour and a flag rather than the whole Look, since nothing else affects it. The shape
// starts 2 pixels down to leave room at the top edge for half of the 2.5 wide outline.
void drawSkirt(cairo_t* cr, double w, double h, unsigned color, bool bride) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.28, 2);
    cairo_line_to(cr, w * 0.72, 2);
    cairo_curve_to(cr, w * 0.85, h * 0.4, w * 0.98, h * 0.8, w * 0.98, h * 0.96);
    cairo_curve_to(cr, w * 0.66, h * 1.0, w * 0.34, h * 1.0, w * 0.02, h * 0.96);
    cairo_curve_to(cr, w * 0.02, h * 0.8, w * 0.15, h * 0.4, w * 0.28, 2);
    cairo_close_path(cr);
    fillStroke(cr, color, darker(color, 0.6), 2.5);
    cairo_set_line_width(cr, 2);
    setColor(cr, bride ? 0xe0c8d8 : darker(color, 0.75));
    // The fold lines spread towards the hem: they start at 0.4, 0.5 and 0.6 of the width and end
    // at 0.37, 0.62 and 0.87.
    for (int i = 1; i < 4; ++i) {  // folds
        cairo_move_to(cr, w * (0.3 + 0.1 * i), h * 0.15);
        cairo_line_to(cr, w * (0.12 + 0.25 * i), h * 0.92);
    }
    cairo_stroke(cr);
    if (bride) {
        for (int i = 0; i < 6; ++i) {
            heartPath(cr, w * (0.15 + i * 0.14), h * 0.88, w * 0.07);
            setColor(cr, 0xf7b6cf);
            cairo_fill(cr);
        }
    }
}

// A dress means bare legs, so the skin colour and the skin outline replace the trouser colour. The
// shoe is drawn last to cover the rounded end of the leg, and in side view it moves forward to
// 0.55w.
void drawLeg(cairo_t* cr, double w, double h, const Look& look) {
    const bool bare = look.dress;
    roundedRect(cr, w * 0.15, 0, w * 0.7, h * 0.92, w * 0.3);
    fillStroke(cr, bare ? look.skin : look.bottom, bare ? kLine : darker(look.bottom, 0.55), 2);
    const double toe = look.side ? w * 0.55 : w * 0.5;
    ellipse(cr, toe, h * 0.93, w * 0.48, h * 0.065);
    fillStroke(cr, look.shoes, darker(look.shoes, 0.5), 2);
}

void drawArm(cairo_t* cr, double w, double h, const Look& look) {
    // Sleeve length is a share of the arm picture's height: 0.82 for the formal outfits, 0.38 for
    // short sleeves, and 0 when plainTop is set, which wins over the outfit.
    const bool longSleeve =
        look.extra == Look::Groom || look.extra == Look::Office || look.extra == Look::Bride;
    // Dress-up bodies have bare arms, so every chosen top reads the same on them.
    const double sleeve = look.plainTop ? 0.0 : (longSleeve ? 0.82 : 0.38);
    roundedRect(cr, w * 0.12, h * 0.02, w * 0.76, h * 0.86, w * 0.35);
    fillStroke(cr, look.skin, kLine, 2);
    if (sleeve > 0) {
        // The sleeve is 0.9w wide against 0.76w for the arm, so it fully covers the skin beneath.
        // The hand is drawn after it and stays in front of a long cuff.
        roundedRect(cr, w * 0.05, 0, w * 0.9, h * sleeve, w * 0.4);
        const unsigned sleeveColor = look.extra == Look::Bride ? 0xfaf4ff : look.top;
        fillStroke(cr, sleeveColor, darker(sleeveColor, 0.55), 2);
    }
    ellipse(cr, w * 0.5, h * 0.9, w * 0.42, w * 0.42);
    fillStroke(cr, look.skin, kLine, 2);
}

}  // namespace

// Builds the bones first, each under a parent that already has its name, then adds the pictures
// from back to front. All sizes are shares of H. Bone positions have y growing upwards with the
// root at the feet, unlike the drawing functions. Pictures are named as the prefix plus a fixed
// word, so two people in one builder need different prefixes.
Person addPerson(SkeletonBuilder& b, const std::string& prefix, const std::string& parent, double x,
                 double y, double H, const Look& look,
                 const std::function<void(const Person&)>& between) {
    Person p{prefix, H};
    // With H at 100 a standing person has the hip at 42, the head bone at 42 + 30 - 1 = 71, and
    // the top of the front hair at 71 + 21.5 + 7.5 = 100, so H is the full height. Seated, the hip
    // drops to 20 and everything above it comes down by 22.
    const double legLen = look.seated ? 0.2 * H : 0.42 * H;
    const double torsoH = 0.3 * H, torsoW = (look.girl ? 0.22 : 0.25) * H;
    b.bone(p.root(), parent, x, y);
    b.bone(p.hip(), p.root(), 0, legLen);
    b.bone(p.torso(), p.hip(), 0, 0);
    b.bone(p.head(), p.torso(), 0, torsoH - 0.01 * H);
    // In side view both shoulders share the middle of the torso, one arm hiding the other. From
    // the front they sit just inside the torso's edge: for a girl with H at 100 that is 11 - 2.5 =
    // 8.5 to each side.
    const double shoulderX = look.side ? 0.0 : torsoW / 2 - 0.025 * H;
    b.bone(p.armL(), p.torso(), -shoulderX, torsoH - 0.04 * H);
    b.bone(p.armR(), p.torso(), shoulderX, torsoH - 0.04 * H);
    const double hipX = look.side ? 0.01 * H : 0.055 * H;
    b.bone(p.legL(), p.hip(), -hipX, 0.02 * H);
    b.bone(p.legR(), p.hip(), hipX, 0.02 * H);
    // The hand hangs from the right arm bone, so anything attached to it, such as the phone below,
    // follows every swing of that arm.
    b.bone(p.hand(), p.armR(), 0, -0.27 * H);

    const int armW = px(0.075 * H), armH = px(0.3 * H);
    // The drawing lambdas carry their own copy of the look, so they do not depend on the caller's
    // object still existing when a picture is drawn.
    const Look lk = look;
    auto arm = [lk](cairo_t* cr, double w, double h) { drawArm(cr, w, h, lk); };
    const bool girlHair = look.girl || look.extra == Look::Bride;
    // In side view the left arm is the far one, so it is added before the torso and with a greyer
    // colour than the near arm. From the front the same part is added later, ahead of the torso.
    if (look.side) b.part(prefix + "arm_l", p.armL(), 0, -0.125 * H, armW, armH, arm, "e8e0e0ff");
    if (girlHair) {
        const bool veil = look.extra == Look::Bride;
        // The veil needs a much larger picture, 0.42H by 0.62H against 0.34H by 0.4H, and is set
        // lower so that it falls down the back.
        b.part(prefix + "hair_back", p.head(), look.side ? -0.04 * H : 0,
               veil ? -0.02 * H : 0.1 * H, px((veil ? 0.42 : 0.34) * H),
               px((veil ? 0.62 : 0.4) * H),
               [lk](cairo_t* cr, double w, double h) { drawHairBack(cr, w, h, lk); });
    }
    // The picture is 0.04H longer than the leg so that it overlaps the hip and reaches the ground.
    // Its top is 0.01H above the leg bone and the sole ends 0.01H below the root.
    const int legW = px(0.1 * H), legH = px(legLen + 0.04 * H);
    auto leg = [lk](cairo_t* cr, double w, double h) { drawLeg(cr, w, h, lk); };
    b.part(prefix + "leg_l", p.legL(), 0, -legLen / 2 - 0.01 * H, legW, legH, leg,
           look.side ? "e0d8d8ff" : "ffffffff");
    b.part(prefix + "leg_r", p.legR(), 0, -legLen / 2 - 0.01 * H, legW, legH, leg);
    b.part(prefix + "torso", p.torso(), 0, torsoH / 2, px(torsoW), px(torsoH + 0.03 * H),
           [lk](cairo_t* cr, double w, double h) { drawTorso(cr, w, h, lk); });
    if (look.dress) {
        const bool bride = look.extra == Look::Bride;
        // The offset puts the skirt's top edge 0.02H above the hip. The bride's length of legLen +
        // 0.02H therefore ends exactly at root height, on the ground. Other skirts end 0.24H below
        // the hip, or 0.14H when seated.
        const double skirtH = bride ? legLen + 0.02 * H : (look.seated ? 0.16 : 0.26) * H;
        const unsigned color = look.bottom;
        b.part(prefix + "skirt", p.hip(), 0, 0.02 * H - skirtH / 2, px((bride ? 0.44 : 0.36) * H),
               px(skirtH), [color, bride](cairo_t* cr, double w, double h) {
                   drawSkirt(cr, w, h, color, bride);
               });
    }
    // Lets the caller add parts that lie over the torso and skirt but behind the front arms and
    // the head. An empty function is allowed and skipped, since calling one would throw.
    if (between) between(p);
    if (!look.side) b.part(prefix + "arm_l", p.armL(), 0, -0.125 * H, armW, armH, arm);
    b.part(prefix + "arm_r", p.armR(), 0, -0.125 * H, armW, armH, arm);
    if (look.extra == Look::Office) {  // a phone in the hand, for chatting
        b.part(prefix + "phone", p.hand(), 0, 0.03 * H, px(0.06 * H), px(0.1 * H),
               [](cairo_t* cr, double w, double h) {
                   roundedRect(cr, 2, 2, w - 4, h - 4, 4);
                   fillStroke(cr, 0x30343c, 0x101014, 2);
                   roundedRect(cr, w * 0.18, h * 0.12, w * 0.64, h * 0.7, 2);
                   setColor(cr, 0x8fd4ff);
                   cairo_fill(cr);
               });
    }
    // Head and front hair come last, in this order, so the face covers the neck and the fringe
    // covers the forehead.
    b.part(prefix + "head", p.head(), look.side ? 0.01 * H : 0, 0.13 * H, px(0.27 * H),
           px(0.29 * H), [lk](cairo_t* cr, double w, double h) { drawHead(cr, w, h, lk); });
    b.part(prefix + "hair_front", p.head(), look.side ? -0.005 * H : 0, 0.215 * H, px(0.3 * H),
           px(0.15 * H), [lk](cairo_t* cr, double w, double h) { drawHairFront(cr, w, h, lk); });
    return p;
}

// Breathing loop. Each track ends on the value it starts with, so it repeats without a jump. The
// factor k scales every movement, and 0 gives a motionless pose with the arms at rest. T is the
// length of one cycle, here and in the functions below.
void idle(Anim& a, const Person& p, double T, double k) {
    a.scale(p.torso(), {{0, 1, 1}, {T / 2, 1, 1 + 0.03 * k}, {T, 1, 1}});
    a.rotate(p.head(), {{0, 0}, {T / 4, 5 * k}, {3 * T / 4, -5 * k}, {T, 0}});
    a.rotate(p.armL(), {{0, -4 * k}, {T / 2, -8 * k}, {T, -4 * k}});
    a.rotate(p.armR(), {{0, 4 * k}, {T / 2, 8 * k}, {T, 4 * k}});
    a.translate(p.hip(), {{0, 0, 0}, {T / 2, 0, -0.008 * p.height * k}, {T, 0, 0}});
}

// Positive angles turn anticlockwise, which swings the hanging right arm outwards and up. It rocks
// between 120 and 160 degrees while raised and returns to 10, the start value, so the clip can
// loop.
void wave(Anim& a, const Person& p, double T) {
    a.rotate(p.armR(), {{0, 10},
                        {T * 0.2, 150},
                        {T * 0.35, 120},
                        {T * 0.5, 160},
                        {T * 0.65, 120},
                        {T * 0.8, 150},
                        {T, 10}});
    a.rotate(p.head(), {{0, 0}, {T * 0.3, -8}, {T * 0.7, -8}, {T, 0}});
    a.rotate(p.armL(), {{0, -5}, {T / 2, -12}, {T, -5}});
}

// The sign of dir picks the side and its size scales the lean: positive tips the body to the
// viewer's left. The looping form returns upright. The other form ends in the lean, so that the
// last pose can be held.
void lean(Anim& a, const Person& p, double T, double dir, bool loop) {
    if (loop) {
        a.rotate(p.torso(), {{0, 0}, {T * 0.4, 9 * dir}, {T * 0.6, 9 * dir}, {T, 0}});
        a.rotate(p.head(), {{0, 0}, {T * 0.4, 14 * dir}, {T * 0.6, 14 * dir}, {T, 0}});
        a.rotate(p.armL(), {{0, -5}, {T * 0.4, -40 * dir}, {T * 0.6, -40 * dir}, {T, -5}});
        a.rotate(p.armR(), {{0, 5}, {T * 0.4, -40 * dir}, {T * 0.6, -40 * dir}, {T, 5}});
    } else {
        a.rotate(p.torso(), {{0, 0}, {T * 0.5, 10 * dir}, {T, 10 * dir}});
        // The head goes slightly past its final angle, 16 and then 14 degrees, so the movement
        // settles instead of stopping dead.
        a.rotate(p.head(), {{0, 0}, {T * 0.5, 16 * dir}, {T, 14 * dir}});
        a.rotate(p.armL(), {{0, -5}, {T * 0.5, -45 * dir}, {T, -45 * dir}});
        a.rotate(p.armR(), {{0, 5}, {T * 0.5, -45 * dir}, {T, -45 * dir}});
    }
}

// Two hops per cycle. The movement is on the root, so the feet leave the ground too; moving the
// hip alone, as the other clips do, would leave the root where it stands. Arms and legs spread to
// opposite sides at the top of each hop.
void jump(Anim& a, const Person& p, double T) {
    const double up = 0.12 * p.height;
    a.translate(p.root(),
                {{0, 0, 0}, {T * 0.25, 0, up}, {T * 0.5, 0, 0}, {T * 0.75, 0, up}, {T, 0, 0}});
    a.rotate(p.armL(), {{0, -5}, {T * 0.25, -160}, {T * 0.5, -30}, {T * 0.75, -160}, {T, -5}});
    a.rotate(p.armR(), {{0, 5}, {T * 0.25, 160}, {T * 0.5, 30}, {T * 0.75, 160}, {T, 5}});
    a.rotate(p.legL(), {{0, 0}, {T * 0.25, -12}, {T * 0.5, 0}, {T * 0.75, -12}, {T, 0}});
    a.rotate(p.legR(), {{0, 0}, {T * 0.25, 12}, {T * 0.5, 0}, {T * 0.75, 12}, {T, 0}});
}

void twirl(Anim& a, const Person& p, double T) {
    // Two quick turns to the side and back: the width narrows to an edge and opens again,
    // never through a negative scale, which would show the front mirrored (a numbered shirt
    // reading backwards).
    a.scale(p.root(),
            {{0, 1, 1}, {T * 0.25, 0.1, 1}, {T * 0.5, 1, 1}, {T * 0.75, 0.1, 1}, {T, 1, 1}});
    // The arms open once over the whole clip and are widest at T/2, the moment the body is back at
    // full width between the two turns.
    a.rotate(p.armL(), {{0, -5}, {T * 0.5, -80}, {T, -5}});
    a.rotate(p.armR(), {{0, 5}, {T * 0.5, 80}, {T, 5}});
}

// Builds both arm tracks in a loop as mirror images. The even keys hold 80 degrees and the odd
// ones 55, then the two end keys are overwritten, so the right arm goes 5, 55, 80, 55, 5.
void clap(Anim& a, const Person& p, double T) {
    std::vector<Key> l, r;
    for (int i = 0; i <= 4; ++i) {
        l.push_back({T * i / 4, i % 2 ? -55.0 : -80.0});
        r.push_back({T * i / 4, i % 2 ? 55.0 : 80.0});
    }
    // Both ends must get the same resting angle: the loop alone would leave 80 there, and the arms
    // would start and finish the clip already raised.
    l.front().a = l.back().a = -5;
    r.front().a = r.back().a = 5;
    a.rotate(p.armL(), l);
    a.rotate(p.armR(), r);
    a.translate(p.hip(), {{0, 0, 0},
                          {T / 4, 0, 0.02 * p.height},
                          {T / 2, 0, 0},
                          {3 * T / 4, 0, 0.02 * p.height},
                          {T, 0, 0}});
}

// Two dips of the head in one cycle, with a single slow swell to 1.06 over both. Rotation and
// scale are separate tracks on the same bone and do not disturb each other.
void nod(Anim& a, const Person& p, double T) {
    a.rotate(p.head(),
             {{0, 0}, {T * 0.2, -10}, {T * 0.4, 6}, {T * 0.6, -10}, {T * 0.8, 6}, {T, 0}});
    a.scale(p.head(), {{0, 1, 1}, {T / 2, 1.06, 1.06}, {T, 1, 1}});
    a.rotate(p.torso(), {{0, 0}, {T / 2, -4}, {T, 0}});
}

// Each arm swings against the leg on its own side, and the two legs are half a cycle apart. The
// stride is the largest angle in degrees.
void walk(Anim& a, const Person& p, double T, double stride) {
    a.rotate(p.legL(), {{0, stride}, {T / 2, -stride}, {T, stride}});
    a.rotate(p.legR(), {{0, -stride}, {T / 2, stride}, {T, -stride}});
    a.rotate(p.armL(), {{0, -stride}, {T / 2, stride}, {T, -stride}});
    a.rotate(p.armR(), {{0, stride}, {T / 2, -stride}, {T, stride}});
    // The body rises twice per cycle, at T/4 and 3T/4, midway between the keys where the legs are
    // furthest apart. That is when they pass under the body, so the rise matches the step. The
    // negative torso angles lean it towards positive x, the way side views face.
    const double bob = 0.02 * p.height;
    a.translate(p.hip(),
                {{0, 0, 0}, {T / 4, 0, bob}, {T / 2, 0, 0}, {3 * T / 4, 0, bob}, {T, 0, 0}});
    a.rotate(p.torso(), {{0, -3}, {T / 2, -5}, {T, -3}});
    a.rotate(p.head(), {{0, 2}, {T / 2, -2}, {T, 2}});
}

// The gesture peaks at 70 and then 75 degrees, and the head keys fall at other times than the arm
// keys, so the movement looks less mechanical.
void talk(Anim& a, const Person& p, double T) {
    a.rotate(p.armR(), {{0, 10}, {T * 0.25, 70}, {T * 0.5, 40}, {T * 0.75, 75}, {T, 10}});
    a.rotate(p.head(), {{0, 0}, {T * 0.3, 10}, {T * 0.6, -6}, {T, 0}});
    a.rotate(p.torso(), {{0, 0}, {T / 2, 4}, {T, 0}});
    a.scale(p.torso(), {{0, 1, 1}, {T / 2, 1, 1.02}, {T, 1, 1}});
}

// The right arm stirs twice per cycle while the left one moves once. Both start and end raised, at
// 60 and -40 degrees, not at rest, so entering this clip from another pose needs a blend to avoid
// a jump.
void cook(Anim& a, const Person& p, double T) {
    a.rotate(p.armR(), {{0, 60}, {T * 0.25, 85}, {T * 0.5, 60}, {T * 0.75, 85}, {T, 60}});
    a.rotate(p.armL(), {{0, -40}, {T * 0.5, -55}, {T, -40}});
    a.rotate(p.head(), {{0, 4}, {T / 2, 10}, {T, 4}});
    a.translate(p.hip(), {{0, 0, 0}, {T / 2, 0, -0.01 * p.height}, {T, 0, 0}});
}

// Returns a drawing function that holds only the skin colour, so the look need not outlive the
// call.
Draw grippingHand(const Look& look) {
    const unsigned skin = look.skin;
    return [skin](cairo_t* cr, double w, double h) {
        // The back of the hand as a soft mound, the fingers in front of it down to the edge.
        ellipse(cr, w * 0.5, h * 0.45, w * 0.46, h * 0.4);
        fillStroke(cr, skin, kLine, 1.5);
        const double fw = w * 0.22;
        for (int i = 0; i < 4; ++i) {
            const double lift = (i == 0 || i == 3) ? h * 0.12 : 0.0;  // the middle ones reach out
            // Four fingers of 0.22w run from 0.06w to 0.94w. The lift is added to the top and
            // taken from the length, so every finger ends at 0.98h and only the starting points of
            // the outer two differ.
            roundedRect(cr, w * 0.06 + i * fw, h * 0.3 + lift, fw, h * 0.68 - lift, fw / 2);
            fillStroke(cr, skin, kLine, 1.5);
        }
    };
}

namespace {

// Garment colours shared by the four dress-up lists. Each list starts at a different place, so
// items with the same number do not match: number 1 takes entry 0 as a blouse, 5 as a skirt, 3 as
// a T-shirt and 6 as trousers.
const unsigned kPalette[10] = {0xe8464f, 0xf28c28, 0xf2c61f, 0x5bbf4a, 0x2bb3a8,
                               0x3f7fe0, 0x8a5bd6, 0xf06fae, 0xf4efe6, 0x3a3f58};

// Fills a w by h area with a motif chosen by n % 5. Stripes and dots run to the edges without
// regard to the garment's outline, so the caller must set a clip first and restore it afterwards.
void pattern(cairo_t* cr, double w, double h, int n, unsigned base) {
    // White ink would hardly show on the near-white fabric of blouse 9, so number 9 is drawn in
    // red.
    const unsigned ink = n == 9 ? 0xe8464f : (n == 10 ? 0xf2c61f : 0xffffff);
    setColor(cr, ink, 0.85);
    switch (n % 5) {
        case 1:  // stripes
            cairo_set_line_width(cr, h * 0.06);
            for (double y = h * 0.2; y < h; y += h * 0.16) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, w, y);
            }
            cairo_stroke(cr);
            break;
        case 2:  // dots
            for (double y = h * 0.2; y < h; y += h * 0.18) {
                for (double x = w * 0.15; x < w; x += w * 0.2) {
                    ellipse(cr, x, y, w * 0.04, w * 0.04);
                }
            }
            cairo_fill(cr);
            break;
        case 3:  // a big heart
            heartPath(cr, w * 0.5, h * 0.5, std::min(w, h) * 0.45);
            cairo_fill(cr);
            break;
        case 4:  // stars
            starPath(cr, w * 0.3, h * 0.4, w * 0.1);
            starPath(cr, w * 0.7, h * 0.6, w * 0.1);
            starPath(cr, w * 0.45, h * 0.8, w * 0.07);
            cairo_fill(cr);
            break;
        // Multiples of 5 get a band near the hem in a darker shade of the fabric, which replaces
        // the ink set above.
        default:  // a trim
            setColor(cr, darker(base, 0.65));
            cairo_rectangle(cr, 0, h * 0.85, w, h * 0.1);
            cairo_fill(cr);
    }
}

}  // namespace

// The number must be from 1 to 10, because it indexes the palette directly as n - 1 with no
// wrap-around.
Draw blouse(int n) {
    return [n](cairo_t* cr, double w, double h) {
        const unsigned c = kPalette[n - 1];
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.02, h * 0.3);
        cairo_curve_to(cr, w * 0.05, h * 0.1, w * 0.2, h * 0.05, w * 0.35, h * 0.04);
        cairo_curve_to(cr, w * 0.42, h * 0.14, w * 0.58, h * 0.14, w * 0.65, h * 0.04);
        cairo_curve_to(cr, w * 0.8, h * 0.05, w * 0.95, h * 0.1, w * 0.98, h * 0.3);
        cairo_line_to(cr, w * 0.86, h * 0.36);
        cairo_line_to(cr, w * 0.82, h * 0.98);
        cairo_line_to(cr, w * 0.18, h * 0.98);
        cairo_line_to(cr, w * 0.14, h * 0.36);
        cairo_close_path(cr);
        cairo_save(cr);
        fillStroke(cr, c, darker(c, 0.55), 2.5);
        cairo_restore(cr);
        cairo_save(cr);
        // Keeps the pattern on the body of the blouse, away from sleeves and outline. A cairo clip
        // can only be narrowed, so it is set inside a save and restore pair.
        cairo_rectangle(cr, w * 0.16, h * 0.1, w * 0.68, h * 0.86);
        cairo_clip(cr);
        pattern(cr, w, h, n, c);
        cairo_restore(cr);
        // Even numbers get a collar. It has to follow the restore, since its ends at 0.05h lie
        // above the clip's top edge at 0.1h and would be cut off.
        if (n % 2 == 0) {  // a collar
            cairo_move_to(cr, w * 0.35, h * 0.05);
            cairo_line_to(cr, w * 0.5, h * 0.22);
            cairo_line_to(cr, w * 0.65, h * 0.05);
            cairo_set_line_width(cr, 4);
            setColor(cr, 0xffffff);
            cairo_stroke(cr);
        }
    };
}

Draw skirt(int n) {
    return [n](cairo_t* cr, double w, double h) {
        const unsigned c = kPalette[(n + 4) % 10];
        // Length grows with the number, from 0.595h for skirt 1 to the full height for skirt 10. A
        // number above 10 would run off the picture.
        const double len = 0.55 + 0.045 * n;  // from mini to long
        // The flare widens the hem on both sides of 0.25w to 0.75w. At 0.25 the hem spans the
        // whole picture, from 0 to w; at 0.08 it spans 0.17w to 0.83w.
        const double flare = n % 3 == 0 ? 0.25 : (n % 3 == 1 ? 0.08 : 0.16);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.3, 2);
        cairo_line_to(cr, w * 0.7, 2);
        cairo_line_to(cr, w * (0.75 + flare), h * len);
        if (n % 4 == 0) {  // scalloped hem
            // Five equal arcs run from right to left, each starting where the last one ended. For
            // skirt 4 the hem goes from 0.83w to 0.17w in steps of 0.132w, and each arc hangs
            // about 0.03h below the straight hem.
            for (int i = 0; i < 5; ++i) {
                const double x0 = w * (0.75 + flare) - i * w * (0.5 + 2 * flare) / 5;
                cairo_curve_to(cr, x0, h * (len + 0.04), x0 - w * 0.1, h * (len + 0.04),
                               x0 - w * (0.5 + 2 * flare) / 5, h * len);
            }
        } else {
            cairo_line_to(cr, w * (0.25 - flare), h * len);
        }
        cairo_close_path(cr);
        cairo_save(cr);
        fillStroke(cr, c, darker(c, 0.55), 2.5);
        cairo_restore(cr);
        cairo_save(cr);
        // The outline is traced again with a straight hem as the clip, so the pattern stays out of
        // the scallops.
        cairo_move_to(cr, w * 0.3, 2);
        cairo_line_to(cr, w * 0.7, 2);
        cairo_line_to(cr, w * (0.75 + flare), h * len);
        cairo_line_to(cr, w * (0.25 - flare), h * len);
        cairo_close_path(cr);
        cairo_clip(cr);
        // The height passed is the skirt's own length, so the motif is fitted to the visible
        // cloth. Using n + 1 gives a skirt another motif than the blouse of the same number:
        // blouse 3 has the heart, skirt 3 the stars.
        pattern(cr, w, h * len, n + 1, c);
        cairo_restore(cr);
        // The waistband goes on last to cover the top edge of both the cloth and the pattern.
        roundedRect(cr, w * 0.28, 0, w * 0.44, h * 0.08, 3);
        fillStroke(cr, darker(c, 0.7), darker(c, 0.45), 1.5);
    };
}

// Same layering as the blouse: outline and fill, then decoration inside a clip over the chest.
// Here multiples of 5 carry a number in place of the trim that pattern() would draw.
Draw tshirt(int n) {
    return [n](cairo_t* cr, double w, double h) {
        const unsigned c = kPalette[(n + 2) % 10];
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h * 0.3);
        cairo_line_to(cr, w * 0.3, h * 0.04);
        cairo_curve_to(cr, w * 0.4, h * 0.14, w * 0.6, h * 0.14, w * 0.7, h * 0.04);
        cairo_line_to(cr, w, h * 0.3);
        cairo_line_to(cr, w * 0.86, h * 0.4);
        cairo_line_to(cr, w * 0.85, h * 0.98);
        cairo_line_to(cr, w * 0.15, h * 0.98);
        cairo_line_to(cr, w * 0.14, h * 0.4);
        cairo_close_path(cr);
        cairo_save(cr);
        fillStroke(cr, c, darker(c, 0.55), 2.5);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_rectangle(cr, w * 0.16, h * 0.12, w * 0.68, h * 0.84);
        cairo_clip(cr);
        if (n % 5 == 0) {  // a sports number on the chest, drawn as strokes
            cairo_set_line_width(cr, w * 0.07);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, 0xffffff);
            const double top = h * 0.3, bottom = h * 0.72, mid = (top + bottom) / 2;
            // Within 1 to 10 only 5 and 10 reach this point. Any other multiple of 5 would also be
            // drawn as a 5.
            if (n == 10) {
                cairo_move_to(cr, w * 0.3, top + h * 0.05);
                cairo_line_to(cr, w * 0.36, top);
                cairo_line_to(cr, w * 0.36, bottom);
                ellipse(cr, w * 0.6, mid, w * 0.12, (bottom - top) / 2);
            } else {
                cairo_move_to(cr, w * 0.62, top);
                cairo_line_to(cr, w * 0.4, top);
                cairo_line_to(cr, w * 0.38, mid);
                cairo_curve_to(cr, w * 0.7, mid - h * 0.05, w * 0.7, bottom + h * 0.03, w * 0.38,
                               bottom);
            }
            cairo_stroke(cr);
        } else {
            pattern(cr, w, h, n, c);
        }
        cairo_restore(cr);
    };
}

Draw trousers(int n) {
    return [n](cairo_t* cr, double w, double h) {
        const unsigned c = kPalette[(n + 5) % 10];
        // Numbers divisible by 3 are shorts. The legs part at 0.3h in both cases, so a short leg
        // is 0.2h long and a long one 0.66h.
        const double len = n % 3 == 0 ? 0.5 : 0.96;  // shorts or long trousers
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.1, 2);
        cairo_line_to(cr, w * 0.9, 2);
        cairo_line_to(cr, w * 0.95, h * len);
        cairo_line_to(cr, w * 0.56, h * len);
        cairo_line_to(cr, w * 0.5, h * 0.3);
        cairo_line_to(cr, w * 0.44, h * len);
        cairo_line_to(cr, w * 0.05, h * len);
        cairo_close_path(cr);
        cairo_save(cr);
        fillStroke(cr, c, darker(c, 0.55), 2.5);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_clip(cr);
        if (n % 2 == 0) {  // checks
            setColor(cr, darker(c, 0.7), 0.7);
            cairo_set_line_width(cr, 3);
            // Both directions step by a share of the width, so the checks come out square even
            // though the picture need not be.
            for (double x = 0; x < w; x += w * 0.18) {
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x, h);
            }
            for (double y = 0; y < h; y += w * 0.18) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, w, y);
            }
            cairo_stroke(cr);
        } else {  // seams and a pocket
            setColor(cr, 0xffe08a, 0.9);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, w * 0.25, h * 0.1);
            // The seams scale with the leg length and stop before the hem: at 0.45h on shorts and
            // 0.864h on long trousers.
            cairo_line_to(cr, w * 0.25, h * len * 0.9);
            cairo_move_to(cr, w * 0.75, h * 0.1);
            cairo_line_to(cr, w * 0.75, h * len * 0.9);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        // The belt has a fixed colour whatever the fabric, and is drawn after the restore so that
        // it lies over the checks and the top outline.
        roundedRect(cr, w * 0.08, 0, w * 0.84, h * 0.07, 3);
        fillStroke(cr, 0x5b3a29, 0x3a2418, 1.5);
    };
}

}  // namespace lvgen
