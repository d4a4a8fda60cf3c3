// Cartoon people, animals and scenery for the skeleton generator: each function adds its bones,
// slots and animations to a builder. Sizes are in design pixels at skeleton scale 1.
#pragma once

#include <string>
#include <vector>

#include "skeleton_builder.h"

namespace lvgen {

struct Look {
    bool girl = false;
    bool side = false;  // seen from the side, facing right
    unsigned skin = 0xf6cfa8;
    unsigned hair = 0x5a3620;
    unsigned top = 0x4f8fd8;     // shirt, jacket or bodice
    unsigned bottom = 0x3c4f7a;  // trousers or skirt
    unsigned shoes = 0x3b2a20;
    enum Extra { None, Bride, Groom, Office, Apron, Cap } extra = None;
    bool dress = false;     // a skirt over the legs
    bool seated = false;    // short legs under a lap: sitting on a chair
    bool plainTop = false;  // outfit slots go over the torso: draw it as a plain vest
};

// Bone names of one person, all starting with the prefix.
struct Person {
    std::string prefix;
    double height = 300;
    std::string root() const { return prefix + "root"; }
    std::string hip() const { return prefix + "hip"; }
    std::string torso() const { return prefix + "torso"; }
    std::string head() const { return prefix + "head"; }
    std::string armL() const { return prefix + "arm_l"; }
    std::string armR() const { return prefix + "arm_r"; }
    std::string legL() const { return prefix + "leg_l"; }
    std::string legR() const { return prefix + "leg_r"; }
    std::string hand() const { return prefix + "hand"; }
};

// Adds a person standing with the feet at (x, y) under parent. Slots added after the body (for
// outfits or carried things) go through the callback, between the torso and the arms.
Person addPerson(SkeletonBuilder& b, const std::string& prefix, const std::string& parent, double x,
                 double y, double height, const Look& look,
                 const std::function<void(const Person&)>& betweenBodyAndArms = {});

// Animations for people, added to an Anim so a skeleton of two people can combine them.
void idle(Anim& a, const Person& p, double period, double amount = 1.0);
void wave(Anim& a, const Person& p, double period);
void lean(Anim& a, const Person& p, double period, double direction, bool loop);
void jump(Anim& a, const Person& p, double period);
void twirl(Anim& a, const Person& p, double period);
void clap(Anim& a, const Person& p, double period);
void nod(Anim& a, const Person& p, double period);
void walk(Anim& a, const Person& p, double period, double stride);
void talk(Anim& a, const Person& p, double period);
void cook(Anim& a, const Person& p, double period);

// A hand holding on to an edge from behind it: four fingers hooked over the edge, which runs
// along the bottom of the box; for a character peeking over furniture.
Draw grippingHand(const Look& look);

// Garments for the dress-up skeletons: the n-th of ten (1..10) for each list.
Draw blouse(int n);
Draw skirt(int n);
Draw tshirt(int n);
Draw trousers(int n);

}  // namespace lvgen
