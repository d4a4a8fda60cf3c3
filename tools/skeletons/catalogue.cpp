// The catalogue of skeletons the game loads: who each one is, where its art sits relative to its
// origin (so the game's positions put it in the right place), and the animations and slots it
// carries. This table is the generator's own list of what it makes.
#include "catalogue.h"

#include <cmath>

#include "characters.h"

namespace lvgen {
namespace {

// Builds the skeletons as code: a builder function names a SkeletonBuilder, adds bones from the
// root outwards, hangs pictures on them that cairo callbacks paint, and stores keyed animations.
// People start as a Look of colours and flags, which addPerson turns into a Person; the animation
// helpers then ask that Person for bone names. Props and animals lay out their own bones and write
// their keys directly. Names are plain strings shared by the bone, part and animation calls, so a
// rename has to reach all of them. The last function runs the builders and returns the results as
// one list.
const unsigned kBrideWhite = 0xfbf7ff;

Look bride() {
    Look l;
    l.girl = true;
    l.extra = Look::Bride;
    l.top = kBrideWhite;
    l.bottom = kBrideWhite;
    l.hair = 0x4a2a18;
    l.dress = true;
    l.shoes = 0xf0e0f0;
    return l;
}

Look groom() {
    Look l;
    l.extra = Look::Groom;
    l.top = 0x2b2f3a;
    l.bottom = 0x2b2f3a;
    l.hair = 0x2a1a10;
    l.shoes = 0x151515;
    return l;
}

Look casualGirl(unsigned top, unsigned skirt, unsigned hair) {
    Look l;
    l.girl = true;
    l.top = top;
    l.bottom = skirt;
    l.hair = hair;
    l.dress = true;
    l.shoes = 0xc0392b;
    return l;
}

Look casualBoy(unsigned top, unsigned trousers, unsigned hair) {
    Look l;
    l.top = top;
    l.bottom = trousers;
    l.hair = hair;
    return l;
}

// Animations every person of a skeleton shares, by name.
using PersonAnim = std::function<void(Anim&, const Person&)>;

// Lets f write the keys of each person in turn into one Anim, then files it under the name. f has
// run by the time this returns, so callers may capture locals by reference. The duration is handed
// over separately from the length f uses for its keys, so the two numbers in a call have to be
// changed together.
void addAnim(SkeletonBuilder& b, const std::string& name, const std::vector<Person>& people,
             const PersonAnim& f, double duration) {
    Anim a;
    for (const Person& p : people) f(a, p);
    b.animation(name, a, duration);
}

// A couple character with the wedding animations: idle, a shy wave, a kiss lean that loops, and
// a happy jump.
void weddingSet(SkeletonBuilder& b, const Person& p, double leanDir) {
    addAnim(
        b, "Animation_1", {p}, [](Anim& a, const Person& q) { idle(a, q, 2.0); }, 2.0);
    addAnim(
        b, "Animation_2", {p}, [](Anim& a, const Person& q) { wave(a, q, 1.6); }, 1.6);
    // leanDir is the only thing that differs between bride and groom in this set: 1 tips the body
    // left and -1 right, so the two lean towards each other.
    addAnim(
        b, "Animation_3", {p},
        [leanDir](Anim& a, const Person& q) { lean(a, q, 1.6, leanDir, true); }, 1.6);
    addAnim(
        b, "Animation_4", {p}, [](Anim& a, const Person& q) { jump(a, q, 1.2); }, 1.2);
}

SkeletonBuilder coupleGirl() {
    SkeletonBuilder b("couple_girl");
    // Drawn 118 px right of the origin: in the chat level (598, 164) her head and face stay
    // clear of the phone's right edge (x 659); in the wedding-night room (406, 128) she sits
    // beside the groom (345, 119) instead of over his face, close enough that the kiss lean
    // meets; the packing level's (-80, -20) shows her head at the left edge.
    const Person p = addPerson(b, "", "", 118, 0, 300, bride());
    weddingSet(b, p, 1);  // she stands right of the groom and leans left
    return b;
}

SkeletonBuilder coupleBoy() {
    SkeletonBuilder b("couple_Boy");
    // At the wedding-night positions quoted in coupleGirl, the two offsets put him at 345 + 60 =
    // 405 and her at 406 + 118 = 524 when drawn at full size, 119 px apart. Changing one offset
    // alone alters how the kiss lean meets.
    const Person p = addPerson(b, "", "", 60, 0, 315, groom());  // 60 px right of the origin
    weddingSet(b, p, -1);
    return b;
}

// Six hearts rise 420 px and start over, spread a sixth of the loop apart so that the stream keeps
// flowing. Each has its own bone under the root, so its rise, sway and beat are keyed without
// touching the others.
SkeletonBuilder hearts(const std::string& name) {
    SkeletonBuilder b(name);
    b.bone("root", "", 0, 0);
    const double xs[6] = {-120, -60, 0, 60, 120, -20};
    const double sizes[6] = {70, 54, 90, 60, 74, 50};
    const unsigned colors[6] = {0xff4d6d, 0xff7aa2, 0xe8324f, 0xff99bb, 0xff5c8a, 0xffb3c9};
    Anim a;
    const double T = 2.4;
    for (int i = 0; i < 6; ++i) {
        const std::string bone = "heart_" + std::to_string(i + 1);
        b.bone(bone, "root", xs[i], 0);
        const unsigned c = colors[i];
        const int s = static_cast<int>(sizes[i]);
        b.part(bone, bone, 0, 0, s, s, [c](cairo_t* cr, double w, double h) {
            heartPath(cr, w / 2, h / 2, w * 0.95);
            fillStroke(cr, c, 0xa01a3a, 3);
            ellipse(cr, w * 0.33, h * 0.35, w * 0.08, h * 0.06);
            setColor(cr, 0xffffff, 0.8);
            cairo_fill(cr);
        });
        // Each heart rises on its own phase; the keys wrap around the loop.
        const double phase = i * T / 6;
        // Each later heart starts part of the way up. For i = 1 the phase is 0.4 s, so it starts
        // at 420 * 0.4 / 2.4 = 70, reaches 420 at 2.0 s, drops to 0 and climbs back to 70 by 2.4
        // s: 175 px a second on both stretches, with the last key equal to the first.
        const double rise = 420;
        std::vector<Key> tr;
        const double tTop = T - phase;  // when it reaches the top and starts again
        tr.push_back({0, std::sin(i) * 20, rise * phase / T});
        // The 1 ms gap makes the fall from top to bottom practically instant; without it the heart
        // would be seen sliding down between the keys.
        tr.push_back({tTop - 0.001, std::sin(i + 1.0) * 20, rise});
        tr.push_back({tTop, std::sin(i) * 20, 0});
        tr.push_back({T, std::sin(i) * 20, rise * phase / T});
        // The first heart has no phase, so tTop would equal T and two keys would share that time.
        // It gets one straight rise instead, and the jump back to the bottom is the loop itself
        // restarting.
        if (phase == 0) tr = {{0, 0, 0}, {T, std::sin(1.0) * 20, rise}};
        a.translate(bone, tr);
        a.scale(bone, {{0, 0.9, 0.9},
                       {T / 4, 1.15, 1.15},
                       {T / 2, 0.9, 0.9},
                       {3 * T / 4, 1.15, 1.15},
                       {T, 0.9, 0.9}});
    }
    b.animation("Animation", a, T);
    return b;
}

SkeletonBuilder relative(const std::string& name, bool girl) {
    SkeletonBuilder b(name);
    Look l =
        girl ? casualGirl(0x9b59b6, 0xf39c12, 0x7a4a28) : casualBoy(0x27ae60, 0x6d4c41, 0x3a2a1a);
    if (!girl) l.extra = Look::Cap;
    const Person p = addPerson(b, "", "", 0, 0, girl ? 250 : 265, l);
    addAnim(
        b, "Animation", {p},
        [](Anim& a, const Person& q) {
            talk(a, q, 1.8);
            a.translate(q.hip(), {{0, 0, 0}, {0.9, 0, -3}, {1.8, 0, 0}});
        },
        1.8);
    return b;
}

// The walks of the wedding room's lurkers, seen from the side and facing right. A slot keeps the
// attachment an animation gave it until another one changes it (bones go back to the setup pose
// every frame), so each walk starts with ready, which puts back what the waiting pose changed.
void sideWalks(SkeletonBuilder& b, const Person& p, const PersonAnim& ready = {}) {
    // Wraps a walk so that ready, when there is one, writes its keys into the same Anim first.
    // Both functions are copied into the result, since f may refer to a temporary. sideBoy passes
    // no ready, and an empty std::function tests false, so the call is skipped instead of
    // throwing.
    const auto walking = [ready](const PersonAnim& f) {
        return [ready, f](Anim& a, const Person& q) {
            if (ready) ready(a, q);
            f(a, q);
        };
    };
    addAnim(b, "Walk_2", {p}, walking([](Anim& a, const Person& q) { walk(a, q, 0.8, 26); }), 0.8);
    addAnim(b, "Side_Walk_1", {p}, walking([](Anim& a, const Person& q) {
                // A first step out of standing: one stride that grows.
                a.rotate(q.legL(), {{0, 0}, {0.3, 22}, {0.6, -20}});
                a.rotate(q.legR(), {{0, 0}, {0.3, -22}, {0.6, 20}});
                // Each arm swings against the leg on its own side, as in a real step. The limb
                // keys begin at 0 and end at 20 or -20, so this is a lead-in from standing and not
                // a loop that closes on itself.
                a.rotate(q.armL(), {{0, 0}, {0.3, -20}, {0.6, 20}});
                a.rotate(q.armR(), {{0, 0}, {0.3, 20}, {0.6, -20}});
                a.rotate(q.torso(), {{0, 0}, {0.6, -4}});
            }),
            0.6);
    addAnim(b, "Side_Walk_2", {p}, walking([](Anim& a, const Person& q) { walk(a, q, 0.8, 24); }),
            0.8);
}

// The boy waits standing in the open cabinet.
SkeletonBuilder sideBoy() {
    SkeletonBuilder b("Boy_Side");
    Look l = casualBoy(0xf4a63a, 0x345c8c, 0x2e1e12);
    l.side = true;
    const Person p = addPerson(b, "", "", 0, 0, 380, l);
    addAnim(
        b, "Idle_EB", {p}, [](Anim& a, const Person& q) { idle(a, q, 2.2); }, 2.2);
    sideWalks(b, p);
    return b;
}

// The girl waits behind the wedding bed: her feet at (326, 159), the headboard's top edge at
// y 470, and in front of her the bedside table with the phone and the glass (their tops at
// y 316). On tiptoe, her face and her fingers hooked over the edge show above it. While she waits
// her legs and skirt are taken off and her arms show only the hands, so her touch box is her
// upper body behind the headboard, clear of the table's objects. Standing down to walk brings
// the whole girl back.
SkeletonBuilder sideGirl() {
    SkeletonBuilder b("Girl_Side");
    Look l = casualGirl(0xff7a8a, 0x4fb0c6, 0x6a3a1a);
    l.side = true;
    const double H = 380, tiptoe = 26;
    const Person p = addPerson(b, "", "", 0, 0, H, l);
    // The hands on the edge, as offsets from the shoulder (which the tiptoe puts 27 below the
    // edge): in front of her face, the back one further out so that both show.
    const Draw hand = grippingHand(l);
    // With H = 380 the hands sit 0.092 * 380 = 35 above the shoulder, so about 8 above the edge,
    // and 61 and 91 out from it. They are extra pictures for the existing arm slots, and the
    // attachment keys in Idle_EB bring them up.
    b.extra("arm_r", "hand_on_edge_r", 0.16 * H, 0.092 * H, 30, 25, hand);
    b.extra("arm_l", "hand_on_edge_l", 0.24 * H, 0.092 * H, 30, 25, hand);
    // One list drives both directions: Idle_EB switches each slot to the second name, and the
    // walks put back the first, which is the slot's own name and that of its normal picture. A
    // slot added here is therefore restored without further code.
    const std::vector<std::pair<std::string, std::string>> peekParts = {
        {"leg_l", ""},
        {"leg_r", ""},
        {"skirt", ""},
        {"arm_r", "hand_on_edge_r"},
        {"arm_l", "hand_on_edge_l"}};
    addAnim(
        b, "Idle_EB", {p},
        [&](Anim& a, const Person& q) {
            for (const auto& [slot, shown] : peekParts) a.attachment(slot, {{0, shown}});
            const double T = 2.2;
            // Both keys hold 26, so she stays raised for the whole loop. The shift is in this
            // animation and not in her placement, which leaves her at floor height for the walks.
            a.translate(q.root(), {{0, 0, tiptoe}, {T, 0, tiptoe}});
            // She looks about and breathes; her fingers drum on the edge.
            a.rotate(q.head(), {{0, 0}, {T * 0.25, 8}, {T * 0.5, 0}, {T * 0.75, -6}, {T, 0}});
            a.scale(q.torso(), {{0, 1, 1}, {T / 2, 1, 1.02}, {T, 1, 1}});
            a.rotate(q.armR(), {{0, 0}, {T * 0.25, 2}, {T * 0.5, 0}, {T * 0.75, 2}, {T, 0}});
            a.rotate(q.armL(), {{0, 0}, {T * 0.25, -2}, {T * 0.5, 0}, {T * 0.75, -2}, {T, 0}});
        },
        2.2);
    sideWalks(b, p, [peekParts](Anim& a, const Person&) {
        for (const auto& part : peekParts) a.attachment(part.first, {{0, part.first}});
    });
    return b;
}

SkeletonBuilder groomBoy() {
    SkeletonBuilder b("Boy");
    const Person p = addPerson(b, "", "", 0, 0, 300, casualBoy(0x3f9ad8, 0x37474f, 0x2a1a10));
    addAnim(
        b, "Animation_1", {p},
        [](Anim& a, const Person& q) {
            wave(a, q, 2.4);
            a.scale(q.torso(), {{0, 1, 1}, {1.2, 1, 1.03}, {2.4, 1, 1}});
        },
        2.4);
    return b;
}

SkeletonBuilder seatedGirl() {
    SkeletonBuilder b("Setting_Girl");
    Look l = casualGirl(0xf7b731, 0x8e44ad, 0x3b2314);
    l.seated = true;
    // Seated at the dining table: raised so her body shows over the table and the counter.
    const Person p = addPerson(b, "", "", 0, 150, 290, l);
    addAnim(
        b, "Animation_1", {p},
        [](Anim& a, const Person& q) {
            talk(a, q, 2.0);
            a.rotate(q.armL(), {{0, -10}, {1.0, -25}, {2.0, -10}});
        },
        2.0);
    return b;
}

// The bride in the kitchen: drawn well to the right of and above her origin, because the level
// places her at (-40, -100) at 0.8 behind the counter (she shows from the waist up) and walks
// her to the table; the three dishes ride in her hands.
SkeletonBuilder kitchenBride() {
    SkeletonBuilder b("Level_2");
    Look l = casualGirl(0xff8fab, 0xd94f70, 0x4a2a18);
    l.extra = Look::Apron;
    const double H = 535;
    // 271 right of the origin: the level turns her at the table by moving the origin from 360
    // to 793 and mirroring it, and 360 + 0.8 x 271 = 793 - 0.8 x 271, so she turns where she
    // stands.
    const Person p = addPerson(b, "", "", 271, 420, H, l, [&](const Person& q) {
        b.bone("dish", q.torso(), 0.02 * H, 0.1 * H);
        b.part("Bread_Plate", "dish", 0, 0, 120, 60, [](cairo_t* cr, double w, double h) {
            ellipse(cr, w / 2, h * 0.7, w * 0.48, h * 0.25);
            fillStroke(cr, 0xffffff, 0x9aa4b0, 2);
            roundedRect(cr, w * 0.25, h * 0.15, w * 0.5, h * 0.5, 10);
            fillStroke(cr, 0xe8b16a, 0x9a6a2a, 2);
            roundedRect(cr, w * 0.32, h * 0.25, w * 0.36, h * 0.32, 6);
            setColor(cr, 0xffe2a8);
            cairo_fill(cr);
        });
        b.part("Eagg_Plate", "dish", 0, 0, 120, 60, [](cairo_t* cr, double w, double h) {
            ellipse(cr, w / 2, h * 0.7, w * 0.48, h * 0.25);
            fillStroke(cr, 0xffffff, 0x9aa4b0, 2);
            ellipse(cr, w / 2, h * 0.55, w * 0.3, h * 0.22);
            fillStroke(cr, 0xfff6e0, 0xd8c8a0, 1.5);
            ellipse(cr, w / 2, h * 0.52, w * 0.1, h * 0.12);
            setColor(cr, 0xffb020);
            cairo_fill(cr);
        });
        b.part("Tee_Cup", "dish", 0, 5, 80, 70, [](cairo_t* cr, double w, double h) {
            ellipse(cr, w / 2, h * 0.85, w * 0.46, h * 0.12);
            fillStroke(cr, 0xffffff, 0x9aa4b0, 2);
            roundedRect(cr, w * 0.2, h * 0.25, w * 0.5, h * 0.55, 10);
            fillStroke(cr, 0xf26d7d, 0xa83a48, 2);
            cairo_arc(cr, w * 0.75, h * 0.5, h * 0.13, -M_PI / 2, M_PI / 2);
            cairo_set_line_width(cr, 4);
            setColor(cr, 0xa83a48);
            cairo_stroke(cr);
            for (int i = 0; i < 2; ++i) {  // steam
                cairo_move_to(cr, w * (0.38 + i * 0.15), h * 0.2);
                cairo_curve_to(cr, w * (0.3 + i * 0.15), h * 0.12, w * (0.48 + i * 0.15), h * 0.08,
                               w * (0.4 + i * 0.15), 0);
            }
            cairo_set_line_width(cr, 2.5);
            setColor(cr, 0xc0c8d0);
            cairo_stroke(cr);
        });
    });
    addAnim(
        b, "Ideal", {p}, [](Anim& a, const Person& q) { idle(a, q, 2.0, 1.2); }, 2.0);
    addAnim(
        b, "Side_Ideal", {p}, [](Anim& a, const Person& q) { cook(a, q, 1.2); }, 1.2);
    return b;
}

SkeletonBuilder officeBoy() {
    SkeletonBuilder b("office_Boy");
    Look l = casualBoy(0xdbe9f7, 0x55606e, 0x2a1a10);
    l.extra = Look::Office;
    const Person p = addPerson(b, "", "", 0, 0, 310, l);
    addAnim(
        b, "Animation_1", {p},
        [](Anim& a, const Person& q) {
            // Typing on the phone held up at the chest, nodding along.
            a.rotate(q.armR(), {{0, 120}, {0.5, 128}, {1.0, 120}, {1.5, 128}, {2.0, 120}});
            // Head and typing arm move on the same half-second beat, two nods per loop, while the
            // torso and the other arm take one slow swing over the full 2 s.
            a.rotate(q.head(), {{0, -6}, {0.5, -12}, {1.0, -6}, {1.5, -12}, {2.0, -6}});
            a.scale(q.torso(), {{0, 1, 1}, {1.0, 1, 1.025}, {2.0, 1, 1}});
            a.rotate(q.armL(), {{0, -4}, {1.0, -9}, {2.0, -4}});
        },
        2.0);
    return b;
}

SkeletonBuilder passportPerson(const std::string& name, bool girl) {
    SkeletonBuilder b(name);
    const Look l =
        girl ? casualGirl(0x2bb3a8, 0xf06fae, 0x4a2a18) : casualBoy(0xe8464f, 0x3a3f58, 0x2a1a10);
    const Person p = addPerson(b, "", "", 0, 0, girl ? 290 : 310, l);
    addAnim(
        b, "Ideal", {p}, [](Anim& a, const Person& q) { idle(a, q, 2.0); }, 2.0);
    addAnim(
        b, "Side_Ideal", {p},
        [girl](Anim& a, const Person& q) {
            // A look to the other one and a cheer.
            a.rotate(q.head(),
                     {{0, 0}, {0.4, girl ? 14.0 : -14.0}, {1.2, girl ? 14.0 : -14.0}, {1.6, 0}});
            a.rotate(q.armR(), {{0, 5}, {0.4, 140}, {0.8, 110}, {1.2, 140}, {1.6, 5}});
            a.translate(q.root(),
                        {{0, 0, 0}, {0.4, 0, 14}, {0.8, 0, 0}, {1.2, 0, 14}, {1.6, 0, 0}});
        },
        1.6);
    return b;
}

// The waterside couple on a picnic rug, one skeleton; the level shows it at half size with its
// origin at the rug's left end (where a child presses), and starts the kiss hearts at (364, 480)
// of the skeleton: between their faces, which meet there when they lean in.
SkeletonBuilder waterCouple() {
    SkeletonBuilder b("Level_6");
    b.bone("root", "", 0, 0);
    // The rug lies on the grass in perspective, narrower at the back; a basket at its left end.
    b.part("rug", "root", 270, -35, 700, 130, [](cairo_t* cr, double w, double h) {
        const double inset = 0.1 * w;
        // The same outline is needed three times, for the fill, the clip and the final stroke,
        // because cairo_clip uses up the current path.
        auto quad = [&] {
            cairo_move_to(cr, inset, 6);
            cairo_line_to(cr, w - inset, 6);
            cairo_line_to(cr, w - 4, h - 10);
            cairo_line_to(cr, 4, h - 10);
            cairo_close_path(cr);
        };
        quad();
        fillStroke(cr, 0xfff6f0, 0x9a2a2a, 3);
        cairo_save(cr);
        quad();
        cairo_clip(cr);
        setColor(cr, 0xe8464f, 0.55);
        for (int i = 0; i < 12; ++i) {  // gingham: stripes that fan out towards the front
            // A stripe's upper and lower ends are spaced separately, 560 px over 11.5 steps at the
            // back against 692 at the front, so stripe 0 runs from 70 to 4 and stripe 11 from
            // about 606 to 666.
            const double top = inset + (w - 2 * inset) * i / 11.5, bottom = 4 + (w - 8) * i / 11.5;
            cairo_move_to(cr, top, 0);
            cairo_line_to(cr, top + 0.045 * w, 0);
            cairo_line_to(cr, bottom + 0.05 * w, h);
            cairo_line_to(cr, bottom, h);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Each band is filled over the stripes at 55 percent, so the crossings come out at 1 -
        // 0.45 * 0.45, about 80 percent, which gives the darker gingham squares.
        for (int j = 0; j < 4; ++j) {
            cairo_rectangle(cr, 0, 10 + j * (h - 20) / 4, w, 0.08 * h);
            cairo_fill(cr);
        }
        // Drops the clip before the outline and the fringe: the fringe hangs below the quad and
        // would be cut away, and the outline is drawn again because the checks have covered its
        // inner half.
        cairo_restore(cr);
        quad();
        setColor(cr, 0x9a2a2a);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 24; ++i) {  // a fringe along the front edge
            const double x = 10 + (w - 20) * i / 23;
            cairo_move_to(cr, x, h - 10);
            cairo_line_to(cr, x, h - 2);
        }
        cairo_set_line_width(cr, 2.5);
        setColor(cr, 0x9a2a2a);
        cairo_stroke(cr);
    });
    b.part("basket", "root", 40, 30, 150, 130, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h * 0.5, w * 0.34, M_PI, 2 * M_PI);  // the handle
        cairo_set_line_width(cr, 9);
        setColor(cr, 0x8b5a2b);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.05, h * 0.48);
        cairo_line_to(cr, w * 0.95, h * 0.48);
        cairo_line_to(cr, w * 0.84, h * 0.97);
        cairo_line_to(cr, w * 0.16, h * 0.97);
        cairo_close_path(cr);
        fillStroke(cr, 0xc98a4a, 0x6a3a10, 3);
        for (int k = 1; k < 4; ++k) {  // wicker
            cairo_move_to(cr, w * 0.1, h * (0.48 + k * 0.12));
            cairo_line_to(cr, w * 0.9, h * (0.48 + k * 0.12));
        }
        cairo_set_line_width(cr, 2);
        setColor(cr, 0x8b5a2b);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.2, h * 0.5);  // a napkin over the top
        cairo_curve_to(cr, w * 0.35, h * 0.3, w * 0.6, h * 0.36, w * 0.78, h * 0.5);
        cairo_close_path(cr);
        fillStroke(cr, 0xe8464f, 0x9a2a2a, 2);
    });
    // The two stand at 259 and 469, whose midpoint is 364, the x at which the level starts the
    // hearts. Move either one and that point has to move too. The name prefixes keep the two
    // people apart within one skeleton.
    const Person boy = addPerson(b, "boy_", "root", 259, -30, 600, groom());
    // casualGirl only supplies the hair, the shoes and the girl and dress flags here, since both
    // clothing colours are replaced. The white is the value of kBrideWhite written out again, so
    // changing that constant does not reach this dress.
    Look girl = casualGirl(0xff8fab, 0xffffff, 0x4a2a18);
    girl.extra = Look::Bride;
    girl.top = 0xfbf7ff;
    girl.bottom = 0xfbf7ff;
    const Person her = addPerson(b, "girl_", "root", 469, -30, 572, girl);
    Anim idleAnim;
    idle(idleAnim, boy, 2.0);
    idle(idleAnim, her, 2.0);
    idleAnim.rotate(boy.armR(), {{0, 25}, {1.0, 30}, {2.0, 25}});  // holding hands
    idleAnim.rotate(her.armL(), {{0, -25}, {1.0, -30}, {2.0, -25}});
    b.animation("Idal", idleAnim, 2.0);
    Anim kiss;
    lean(kiss, boy, 0.8, -1, false);
    lean(kiss, her, 0.8, 1, false);
    // On top of the lean, each slides 34 towards the other, closing the gap from 210 to 142. 31 of
    // the 34 are done by 0.4 s, so the approach slows at the end. The last keys are not 0, so the
    // animation ends in the kiss instead of returning to rest.
    kiss.translate(boy.root(), {{0, 0, 0}, {0.4, 31, 0}, {0.8, 34, 0}});
    kiss.translate(her.root(), {{0, 0, 0}, {0.4, -31, 0}, {0.8, -34, 0}});
    b.animation("Side2", kiss, 0.8);
    return b;
}

// One plainly dressed figure carries ten bottoms and ten tops, each in a slot of its own on the
// hip or the torso, so tops and bottoms combine freely and follow the body through the six
// animations. The names run from 1 to 10: D_3 and B_3 for the girl, Pant/3 and T_Shirt/3 for the
// boy.
SkeletonBuilder dressUp(const std::string& name, bool girl) {
    SkeletonBuilder b(name);
    Look l =
        girl ? casualGirl(0xfff4e8, 0xf6cfa8, 0x6a3a1a) : casualBoy(0xfff4e8, 0xf6cfa8, 0x2a1a10);
    // These overrides must follow the helper call, because casualGirl switches dress on and both
    // helpers set a bottom colour.
    l.plainTop = true;
    l.dress = false;
    l.bottom = l.skin;  // bare legs under the chosen garment
    const double H = 500;
    const Person p = addPerson(b, "", "", 150, 70, H, l, [&](const Person& q) {
        // All the bottoms are added before the first top, which puts the tops later in the slot
        // order, over the waistbands.
        for (int n = 1; n <= 10; ++n) {
            const std::string s = std::to_string(n);
            if (girl) {
                // Pictures are placed by their centre. With H = 500 a skirt is about 210 by 160
                // and centred 65 below the hip bone, so its upper edge is 80 - 65 = 15 above it;
                // trousers, 200 tall and centred 90 below, reach 10 above.
                b.part("D_" + s, q.hip(), 0, -0.14 * H + 0.01 * H, static_cast<int>(0.42 * H),
                       static_cast<int>(0.32 * H), skirt(n));
            } else {
                b.part("Pant/" + s, q.hip(), 0, -0.19 * H + 0.01 * H, static_cast<int>(0.27 * H),
                       static_cast<int>(0.4 * H), trousers(n));
            }
        }
        for (int n = 1; n <= 10; ++n) {
            const std::string s = std::to_string(n);
            b.part(girl ? "B_" + s : "T_Shirt/" + s, q.torso(), 0, 0.155 * H,
                   static_cast<int>(0.36 * H), static_cast<int>(0.33 * H),
                   girl ? blouse(n) : tshirt(n));
        }
    });
    addAnim(
        b, "Animation_1", {p}, [](Anim& a, const Person& q) { idle(a, q, 2.0); }, 2.0);
    addAnim(
        b, "Animation_2", {p}, [](Anim& a, const Person& q) { wave(a, q, 1.5); }, 1.5);
    addAnim(
        b, "Animation_3", {p}, [](Anim& a, const Person& q) { jump(a, q, 1.2); }, 1.2);
    addAnim(
        b, "Animation_4", {p}, [](Anim& a, const Person& q) { twirl(a, q, 1.2); }, 1.2);
    addAnim(
        b, "Animation_5", {p}, [](Anim& a, const Person& q) { clap(a, q, 1.2); }, 1.2);
    addAnim(
        b, "Animation_6", {p}, [](Anim& a, const Person& q) { nod(a, q, 1.2); }, 1.2);
    return b;
}

SkeletonBuilder bird() {
    SkeletonBuilder b("Birds");
    b.bone("root", "", 0, 0);
    b.bone("body", "root", 0, 0);
    b.bone("wing_back", "body", -4, 6);
    b.bone("wing_front", "body", 2, 6);
    b.bone("head", "body", 24, 8);
    // Makes a painter for one wing colour. c is captured by value because the returned callback
    // outlives this call.
    auto wing = [](unsigned c) {
        return [c](cairo_t* cr, double w, double h) {
            cairo_move_to(cr, w * 0.1, h * 0.95);
            cairo_curve_to(cr, w * 0.0, h * 0.4, w * 0.5, 0, w * 0.95, h * 0.05);
            cairo_curve_to(cr, w * 0.7, h * 0.4, w * 0.6, h * 0.8, w * 0.4, h * 0.95);
            cairo_close_path(cr);
            fillStroke(cr, c, 0x1f3a5a, 2);
        };
    };
    // Added first so that it lies behind the body, while wing_front comes last and lies over it.
    // The picture is 40 tall and centred 20 above the bone, so its lower edge is at the bone and
    // the wing turns about its root.
    b.part("wing_back", "wing_back", 0, 20, 36, 40, wing(0x4a78b0), "ffffffff");
    b.part("body", "body", 0, 0, 64, 34, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 0, h * 0.3);
        cairo_line_to(cr, w * 0.2, h * 0.45);
        cairo_line_to(cr, 0, h * 0.75);
        cairo_close_path(cr);
        fillStroke(cr, 0x4a78b0, 0x1f3a5a, 2);
        ellipse(cr, w * 0.52, h * 0.55, w * 0.36, h * 0.36);
        fillStroke(cr, 0x6fa8e8, 0x1f3a5a, 2);
        ellipse(cr, w * 0.58, h * 0.68, w * 0.22, h * 0.18);
        setColor(cr, 0xf8f2e0);
        cairo_fill(cr);
    });
    b.part("head", "head", 0, 0, 30, 28, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.8, h * 0.4);
        cairo_line_to(cr, w, h * 0.55);
        cairo_line_to(cr, w * 0.8, h * 0.65);
        cairo_close_path(cr);
        fillStroke(cr, 0xf5a623, 0xa8660a, 1.5);
        ellipse(cr, w * 0.45, h * 0.5, w * 0.38, h * 0.4);
        fillStroke(cr, 0x6fa8e8, 0x1f3a5a, 2);
        ellipse(cr, w * 0.55, h * 0.4, w * 0.08, h * 0.09);
        setColor(cr, 0x101010);
        cairo_fill(cr);
    });
    b.part("wing_front", "wing_front", 0, 20, 40, 44, wing(0x8cc0f5));
    Anim a;
    // Both wings beat down together at 0.2 s, the near one through 90 degrees and the far one
    // through 70. The body is at its highest at that moment, as if lifted by the stroke.
    a.rotate("wing_front", {{0, 30}, {0.2, -60}, {0.4, 30}});
    a.rotate("wing_back", {{0, 20}, {0.2, -50}, {0.4, 20}});
    a.translate("body", {{0, 0, 0}, {0.2, 0, 6}, {0.4, 0, 0}});
    a.rotate("head", {{0, 0}, {0.2, 6}, {0.4, 0}});
    b.animation("Animation", a, 0.4);
    return b;
}

SkeletonBuilder duck() {
    SkeletonBuilder b("Duck");
    b.bone("root", "", 0, 0);
    b.bone("body", "root", 0, 0);
    b.bone("head", "body", 34, 30);
    b.bone("wing", "body", -6, 8);
    // A plump body with a round back and belly and a tail tipped up, not a flat boat shape.
    b.part("body", "body", 0, 22, 116, 78, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.03, h * 0.18);
        cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.18, h * 0.36, w * 0.3, h * 0.34);
        cairo_curve_to(cr, w * 0.55, h * 0.18, w * 0.95, h * 0.22, w * 0.97, h * 0.55);
        cairo_curve_to(cr, w * 0.99, h * 0.92, w * 0.3, h * 0.98, w * 0.12, h * 0.72);
        cairo_curve_to(cr, w * 0.06, h * 0.6, w * 0.02, h * 0.4, w * 0.03, h * 0.18);
        cairo_close_path(cr);
        fillStroke(cr, 0xffd84a, 0xb88a10, 2.5);
        cairo_move_to(cr, 0, h * 0.88);  // ripple under it
        cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.7, h, w, h * 0.88);
        cairo_set_line_width(cr, 3);
        setColor(cr, 0xffffff, 0.8);
        cairo_stroke(cr);
    });
    b.part("wing", "wing", 0, 10, 56, 34, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.05, h * 0.3);
        cairo_curve_to(cr, w * 0.4, 0, w * 0.95, h * 0.2, w * 0.95, h * 0.55);
        cairo_curve_to(cr, w * 0.7, h * 0.95, w * 0.2, h * 0.9, w * 0.05, h * 0.3);
        cairo_close_path(cr);
        fillStroke(cr, 0xf5c030, 0xa87a08, 2);
    });
    b.part("head", "head", 0, 16, 56, 54, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.75, h * 0.45);
        cairo_curve_to(cr, w * 0.9, h * 0.4, w, h * 0.5, w * 0.98, h * 0.58);
        cairo_curve_to(cr, w * 0.9, h * 0.66, w * 0.8, h * 0.62, w * 0.72, h * 0.6);
        cairo_close_path(cr);
        fillStroke(cr, 0xff8c1a, 0xb0560a, 2);
        ellipse(cr, w * 0.45, h * 0.5, w * 0.32, h * 0.36);
        fillStroke(cr, 0xffd84a, 0xb88a10, 2.5);
        ellipse(cr, w * 0.55, h * 0.4, w * 0.07, h * 0.08);
        setColor(cr, 0x101010);
        cairo_fill(cr);
        ellipse(cr, w * 0.57, h * 0.37, w * 0.025, h * 0.025);
        setColor(cr, 0xffffff);
        cairo_fill(cr);
    });
    Anim a;
    a.rotate("head", {{0, 0}, {0.5, -14}, {0.7, 6}, {1.2, 0}});
    a.rotate("body", {{0, -2}, {0.6, 2}, {1.2, -2}});
    a.translate("body", {{0, 0, 0}, {0.6, 0, 3}, {1.2, 0, 0}});
    a.rotate("wing", {{0, 0}, {0.3, 12}, {0.6, 0}, {0.9, 10}, {1.2, 0}});
    b.animation("Animation_1", a, 1.2);
    return b;
}

SkeletonBuilder tree() {
    SkeletonBuilder b("level_7_Tree");
    b.bone("root", "", 0, 0);
    b.bone("trunk", "root", 0, 0);
    b.bone("crown", "trunk", 0, 150);
    b.bone("crown_top", "crown", 0, 70);
    // 170 tall and centred at 85, so the foot stands on the origin and the trunk turns about the
    // ground. The crown's bone at 150 is 20 below the trunk's upper end, and the leaves, added
    // later, cover the join.
    b.part("trunk", "trunk", 0, 85, 44, 170, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.3, 0);
        cairo_line_to(cr, w * 0.7, 0);
        cairo_curve_to(cr, w * 0.72, h * 0.6, w * 0.8, h * 0.9, w, h);
        cairo_line_to(cr, 0, h);
        cairo_curve_to(cr, w * 0.2, h * 0.9, w * 0.28, h * 0.6, w * 0.3, 0);
        cairo_close_path(cr);
        fillStroke(cr, 0x8b5a2b, 0x4a2c10, 2.5);
    });
    auto leaves = [](unsigned c) {
        return [c](cairo_t* cr, double w, double h) {
            const double bx[5] = {0.3, 0.7, 0.5, 0.22, 0.78};
            const double by[5] = {0.55, 0.55, 0.35, 0.7, 0.7};
            for (int i = 0; i < 5; ++i) {
                ellipse(cr, w * bx[i], h * by[i], w * 0.26, h * 0.3);
            }
            setColor(cr, c);
            // Keeps the path so that the same five ellipses can be outlined; cairo_fill would
            // clear it and leave the stroke nothing to draw.
            cairo_fill_preserve(cr);
            setColor(cr, 0x1f5a22);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {  // fruit
                ellipse(cr, w * (0.25 + 0.17 * i), h * (0.5 + 0.1 * (i % 2)), w * 0.035, w * 0.035);
                setColor(cr, 0xe8464f);
                cairo_fill(cr);
            }
        };
    };
    b.part("crown", "crown", 0, 40, 220, 160, leaves(0x4caf50));
    b.part("crown_top", "crown_top", 0, 30, 150, 110, leaves(0x66c466));
    Anim a;
    // Trunk, crown and crown_top form a chain of bones, so their turns add up: at 1.5 s the top
    // leans 1.5 + 3 + 4 = 8.5 degrees while the trunk has turned only 1.5.
    a.rotate("trunk", {{0, -1.5}, {1.5, 1.5}, {3.0, -1.5}});
    a.rotate("crown", {{0, -3}, {1.5, 3}, {3.0, -3}});
    a.rotate("crown_top", {{0, -4}, {1.5, 4}, {3.0, -4}});
    a.scale("crown", {{0, 1, 1}, {0.75, 1.03, 0.98}, {1.5, 1, 1}, {2.25, 1.03, 0.98}, {3.0, 1, 1}});
    b.animation("Animation", a, 3.0);
    return b;
}

// A band of water from the origin up to the horizon, 1024 wide, with ripples that drift; the
// level slows it right down, so it runs quickly here.
SkeletonBuilder water() {
    SkeletonBuilder b("water");
    b.bone("root", "", 0, 0);
    // Half of 1024 and half of 250: the picture is placed by its centre, so this bone makes the
    // band start exactly at the origin.
    b.bone("band", "root", 512, 125);
    b.part(
        "band", "band", 0, 0, 1024, 250,
        [](cairo_t* cr, double w, double h) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.45, 0.75, 0.95, 0.75);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.45, 0.8, 0.85);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            // cairo_set_source holds its own reference, so the local one is released here; without
            // this the pattern would leak.
            cairo_pattern_destroy(g);
        },
        "ffffffff");
    Anim a;
    for (int i = 0; i < 8; ++i) {
        const std::string bone = "ripple_" + std::to_string(i + 1);
        // The remainders scatter the ripples without random numbers, so each run gives the same
        // layout. For i = 7 they give 64 + 959 % 900 = 123 and 20 + 371 % 200 = 191.
        const double x = 64 + (i * 137) % 900, y = 20 + (i * 53) % 200;
        const double len = 90 + (i % 3) * 40;
        b.bone(bone, "root", x, y);
        b.part(bone, bone, 0, 0, static_cast<int>(len), 16, [](cairo_t* cr, double w, double h) {
            cairo_move_to(cr, 4, h / 2);
            for (int k = 0; k < 4; ++k) {
                cairo_rel_curve_to(cr, (w - 8) / 8, -h * 0.4, (w - 8) / 8, -h * 0.4, (w - 8) / 4,
                                   0);
            }
            cairo_set_line_width(cr, 3.5);
            setColor(cr, 0xffffff, 0.85);
            cairo_stroke(cr);
        });
        const double dx = i % 2 ? 40 : -40;
        a.translate(bone, {{0, 0, 0}, {0.5, dx, 3}, {1.0, 0, 0}});
        // The last two digits are the alpha: a ripple grows from 0x33, a fifth, to full at the far
        // end of its drift and fades on the way back. Odd and even ones drift opposite ways.
        a.color(bone, {{0, "ffffff33"}, {0.5, "ffffffff"}, {1.0, "ffffff33"}});
    }
    b.animation("Animation", a, 1.0);
    return b;
}

SkeletonBuilder sun() {
    SkeletonBuilder b("Sun");
    b.bone("root", "", 0, 0);
    b.bone("rays", "root", 0, 0);
    b.bone("disc", "root", 0, 0);
    b.part("rays", "rays", 0, 0, 200, 200, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 12; ++i) {
            // Twelve rays, 30 degrees apart, each a triangle from radius 62 to 96. The tip stays
            // inside the picture's half-width of 100, and the base begins just outside the disc,
            // whose radius is 0.47 * 130 = 61.
            const double a = i * M_PI / 6;
            cairo_move_to(cr, w / 2 + std::cos(a - 0.12) * 62, h / 2 + std::sin(a - 0.12) * 62);
            cairo_line_to(cr, w / 2 + std::cos(a) * 96, h / 2 + std::sin(a) * 96);
            cairo_line_to(cr, w / 2 + std::cos(a + 0.12) * 62, h / 2 + std::sin(a + 0.12) * 62);
            cairo_close_path(cr);
        }
        fillStroke(cr, 0xffc93c, 0xe08a10, 2);
    });
    b.part("disc", "disc", 0, 0, 130, 130, [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w * 0.47, h * 0.47);
        fillStroke(cr, 0xffe15a, 0xe89a18, 3);
        for (int i = -1; i <= 1; i += 2) {
            ellipse(cr, w / 2 + i * w * 0.15, h * 0.42, w * 0.04, h * 0.06);
            setColor(cr, 0x7a4a10);
            cairo_fill(cr);
            ellipse(cr, w / 2 + i * w * 0.26, h * 0.58, w * 0.07, h * 0.04);
            setColor(cr, 0xff9a6a, 0.7);
            cairo_fill(cr);
        }
        cairo_arc(cr, w / 2, h * 0.52, w * 0.16, 0.2 * M_PI, 0.8 * M_PI);
        cairo_set_line_width(cr, 3.5);
        setColor(cr, 0x7a4a10);
        cairo_stroke(cr);
    });
    Anim a;
    // The full turn is split into steps of 120 degrees, each under half a turn, so a player that
    // takes the shorter way between two angles still turns the rays steadily in one direction. A
    // single step from 0 to -360 could stand still there.
    a.rotate("rays", {{0, 0}, {2.0, -120}, {4.0, -240}, {6.0, -360}});
    a.scale("rays", {{0, 1, 1}, {1.5, 1.08, 1.08}, {3.0, 1, 1}, {4.5, 1.08, 1.08}, {6.0, 1, 1}});
    a.scale("disc", {{0, 1, 1}, {3.0, 1.04, 1.04}, {6.0, 1, 1}});
    b.animation("Animation", a, 6.0);
    return b;
}

SkeletonBuilder boat() {
    SkeletonBuilder b("Bot");
    b.bone("root", "", 0, 0);
    b.bone("hull", "root", 0, 0);
    b.bone("mast", "hull", 0, 30);
    b.bone("flag", "mast", 4, 150);
    // The order of the parts matters: the hull is added last, so it hides the foot of the mast.
    // The mast's picture begins 25 above the hull bone and the hull's reaches up to 40.
    b.part("sail", "mast", 30, 80, 110, 140, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.05, h * 0.02);
        cairo_curve_to(cr, w * 0.7, h * 0.3, w * 0.9, h * 0.7, w * 0.95, h * 0.98);
        cairo_line_to(cr, w * 0.05, h * 0.98);
        cairo_close_path(cr);
        fillStroke(cr, 0xfff8ec, 0xb0a080, 2.5);
        cairo_rectangle(cr, w * 0.05, h * 0.6, w * 0.75, h * 0.12);
        setColor(cr, 0xe8464f);
        cairo_fill(cr);
    });
    b.part("mast", "mast", 0, 80, 10, 170, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 1, 0, w - 2, h, 3);
        fillStroke(cr, 0x8b5a2b, 0x4a2c10, 1.5);
    });
    // 36 wide and centred 18 right of its bone, so the flag's left edge sits on the bone. When the
    // keys squeeze x to 0.8, the tip comes in by about 7 px and the edge at the mast stays put.
    b.part("flag", "flag", 18, 0, 36, 22, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 0, 2);
        cairo_line_to(cr, w, h / 2);
        cairo_line_to(cr, 0, h - 2);
        cairo_close_path(cr);
        fillStroke(cr, 0xf06fae, 0x9a2a5a, 1.5);
    });
    b.part("hull", "hull", 0, 5, 230, 70, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 0, h * 0.15);
        cairo_line_to(cr, w, h * 0.05);
        cairo_curve_to(cr, w * 0.85, h * 0.7, w * 0.75, h * 0.95, w * 0.6, h * 0.95);
        cairo_line_to(cr, w * 0.2, h * 0.95);
        cairo_curve_to(cr, w * 0.1, h * 0.8, w * 0.05, h * 0.5, 0, h * 0.15);
        cairo_close_path(cr);
        fillStroke(cr, 0xc0392b, 0x6a1a10, 3);
        cairo_rectangle(cr, w * 0.05, h * 0.3, w * 0.9, h * 0.12);
        setColor(cr, 0xffffff);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, w * (0.35 + 0.15 * i), h * 0.62, h * 0.08, h * 0.08);
            fillStroke(cr, 0x8fd4ff, 0x3a2418, 1.5);
        }
    });
    Anim a;
    a.rotate("hull", {{0, -3}, {1.0, 3}, {2.0, -3}});
    a.translate("hull", {{0, 0, 0}, {0.5, 0, 4}, {1.0, 0, 0}, {1.5, 0, 4}, {2.0, 0, 0}});
    a.scale("flag", {{0, 1, 1},
                     {0.25, 0.8, 1.1},
                     {0.5, 1, 1},
                     {0.75, 0.8, 1.1},
                     {1.0, 1, 1},
                     {1.25, 0.8, 1.1},
                     {1.5, 1, 1},
                     {1.75, 0.8, 1.1},
                     {2.0, 1, 1}});
    b.animation("Animation", a, 2.0);
    return b;
}

}  // namespace

// The builders above are local to this source file, so a skeleton gets out only by being listed
// here. Those that take a girl flag appear twice, once for each figure, and the name passed with
// the flag becomes the skeleton's name.
std::vector<SkeletonBuilder> catalogue() {
    std::vector<SkeletonBuilder> all;
    all.push_back(coupleGirl());
    all.push_back(coupleBoy());
    all.push_back(hearts("Heart"));
    all.push_back(relative("level_Boy", false));
    all.push_back(relative("level_Girl", true));
    all.push_back(sideBoy());
    all.push_back(sideGirl());
    all.push_back(groomBoy());
    all.push_back(seatedGirl());
    all.push_back(kitchenBride());
    all.push_back(officeBoy());
    all.push_back(passportPerson("level_5_girl", true));
    all.push_back(passportPerson("level_5_Boy", false));
    all.push_back(waterCouple());
    all.push_back(dressUp("Level_7", true));
    all.push_back(dressUp("Level_8", false));
    all.push_back(boat());
    all.push_back(bird());
    all.push_back(duck());
    all.push_back(tree());
    all.push_back(water());
    all.push_back(sun());
    return all;
}

}  // namespace lvgen
