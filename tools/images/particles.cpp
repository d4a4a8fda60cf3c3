// Particle lists (the XML property-list dictionary that particle editors export) and their
// textures: the small success burst, the falling stars of a level's end, the kitchen steam,
// the overlay sparkle, the kiss hearts and the hint sparkle. Textures are white or lightly
// tinted so the list's colours decide the look. The steam is drawn by the game rotated 90°
// clockwise, so its emitter points along -x (which the rotation turns upwards).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/images/registry.h"

namespace art {

namespace {

using Keys = std::vector<std::pair<std::string, double>>;

// Turns a value into the shortest text that "%.6g" gives: at most six significant digits, without
// trailing zeros. So 0.85 stays 0.85, 1.0 becomes 1 and -300 stays -300. A value that rounds to
// 1000000 or more switches to exponent form: 1234567 would come out as 1.23457e+06. That is no
// valid integer in a property list, so the counts and codes written through here have to stay
// below a million.
std::string number(double v) {
    // The longest finite result has a sign, six digits, a point and a three-digit exponent, such
    // as -1.23457e-308. That is 13 characters, so 32 bytes leave ample room.
    char buf[32];
    // snprintf takes its decimal separator from the C locale. The program has to stay in the
    // default one, since a locale with a decimal comma would write 0,85 and the number could not
    // be read back.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Builds the whole document in memory as one string: a fixed header, one key and value pair for
// each entry in the order of the vector, then the texture name. The order is that of base(), so
// the same input gives the same bytes on each run. Keys and texture name go in as they are,
// without XML escaping, so they must not contain an ampersand or an angle bracket.
std::string plist(const Keys& keys, const std::string& texture) {
    // The XML declaration has to be the very first thing in the file. Not even a blank line or a
    // space may be put before it, or a strict parser rejects the document.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) {
        // Both conditions must hold for an integer element: the value has no fraction and the key
        // is one of these five counts and codes. maxParticles 50 is written as an integer, while
        // speed 260 is whole too but stays a real, because its name is not in the list. A fraction
        // under one of the five names also falls back to a real. The cast is done for each entry,
        // so the values must fit in a long long. A new key that needs an integer has to be added
        // here.
        const bool whole = v == static_cast<double>(static_cast<long long>(v)) &&
                           (k == "maxParticles" || k == "emitterType" || k == "blendFuncSource" ||
                            k == "blendFuncDestination" || k == "positionType");
        // In a property-list dictionary each key is followed directly by its value, so nothing may
        // be written between this line and the next statement.
        s += "\t<key>" + k + "</key>\n";
        s += whole ? "\t<integer>" + number(v) + "</integer>\n"
                   : "\t<real>" + number(v) + "</real>\n";
    }
    // The texture is added apart from the loop because Keys holds only doubles and this value is a
    // string. It is a bare file name, which has to match one of the names textures() writes.
    s += "\t<key>textureFileName</key>\n\t<string>" + texture + "</string>\n";
    s += "</dict>\n</plist>\n";
    return s;
}

// Keys every list has, with neutral values; each effect overrides what it needs.
Keys base() {
    // Each entry ends up in each list, changed or not, so a new value here also alters every
    // effect that does not override it: the success burst, for one, takes its speedVariance of 60
    // from here. The angle of 90 with a variance of 180 spans -90 to 270, a full circle, so an
    // effect with a direction must narrow it. The finish alpha of 0 lets particles fade out; only
    // the falling stars raise it, to 0.2. Keep each name unique and spelt as the overrides spell
    // it.
    return {{"emitterType", 0},
            {"positionType", 2},
            {"maxParticles", 60},
            {"duration", 0.6},
            {"emissionRate", 100},
            {"particleLifespan", 1.0},
            {"particleLifespanVariance", 0.3},
            {"angle", 90},
            {"angleVariance", 180},
            {"speed", 200},
            {"speedVariance", 60},
            {"gravityx", 0},
            {"gravityy", -200},
            {"radialAcceleration", 0},
            {"radialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0},
            {"sourcePositionVariancex", 0},
            {"sourcePositionVariancey", 0},
            {"startParticleSize", 40},
            {"startParticleSizeVariance", 12},
            {"finishParticleSize", 10},
            {"finishParticleSizeVariance", 4},
            {"rotationStart", 0},
            {"rotationStartVariance", 180},
            {"rotationEnd", 360},
            {"rotationEndVariance", 90},
            {"startColorRed", 1},
            {"startColorGreen", 0.85},
            {"startColorBlue", 0.3},
            {"startColorAlpha", 1},
            {"startColorVarianceRed", 0},
            {"startColorVarianceGreen", 0.15},
            {"startColorVarianceBlue", 0.2},
            {"startColorVarianceAlpha", 0},
            {"finishColorRed", 1},
            {"finishColorGreen", 0.5},
            {"finishColorBlue", 0.6},
            {"finishColorAlpha", 0},
            {"finishColorVarianceRed", 0},
            {"finishColorVarianceGreen", 0},
            {"finishColorVarianceBlue", 0},
            {"finishColorVarianceAlpha", 0},
            {"maxRadius", 0},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"minRadiusVariance", 0},
            {"rotatePerSecond", 0},
            {"rotatePerSecondVariance", 0},
            {"blendFuncSource", 770},
            {"blendFuncDestination", 1}};
}

// Lays the changes over a copy of the keys and returns that copy; the caller's list is untouched
// because the first parameter is taken by value. With speed 260 over base(), the entry speed keeps
// its place in the order and goes from 200 to 260, while the rest stays as it was. If a key stands
// twice in the changes, the later value wins. Empty changes return the keys as they came.
Keys with(Keys keys, const Keys& changes) {
    for (const auto& [k, v] : changes) {
        bool found = false;
        // A plain search through all entries is enough for lists this short, and unlike a map it
        // keeps their order. It compares whole names, so speed does not touch speedVariance.
        for (auto& kv : keys) {
            if (kv.first == k) {
                kv.second = v;
                found = true;
            }
        }
        // An unknown key is appended at the end and not reported. A misspelt override therefore
        // leaves the neutral value in force and adds a stray entry to the file, so compare new
        // names with those in base().
        if (!found) keys.emplace_back(k, v);
    }
    return keys;
}

// Draws the four 64 x 64 pictures that the lists name. The file names are repeated as plain
// strings in lists(), and nothing checks that the two agree, so rename them in both places.
void textures(Output& out) {
    Canvas star(64, 64);
    // The path outlives fill, which is why stroke can follow it on the same shape. clear() then
    // drops it, so that a later shape does not join it.
    star.star(32, 34, 30, 13).fill(pal::white).stroke(hex(0xFFF2B0), 2).clear();
    out.png("particle_star.png", star);

    Canvas spark(64, 64);
    // The gradient reaches alpha 0 at radius 32, exactly half the texture's width. The glow is
    // gone before the picture's edge, and no square outline shows when the particle is enlarged.
    spark.circle(32, 32, 32).fillRadial(pal::white, pal::white.alpha(0), 32, 32, 32).clear();
    // Drawn after the glow so that the sharp rays lie on top of it. The radius of 31 keeps the
    // tips one pixel inside the canvas, and the small inner radius of 5 makes the rays thin.
    spark.star(32, 32, 31, 5, 4).fill(pal::white).clear();
    out.png("particle_sparkle.png", spark);

    Canvas smoke(64, 64);
    // Starts at 0.9 instead of full white and fades out at the edge like the sparkle's glow, but
    // has no star on top, so overlapping puffs blend into one soft cloud.
    smoke.circle(32, 32, 32)
        .fillRadial(pal::white.alpha(0.9), pal::white.alpha(0), 32, 32, 32)
        .clear();
    out.png("particle_smoke.png", smoke);

    Canvas heart(64, 64);
    // Pure white, so a tint comes through unaltered: the kiss list's start colour of 1, 0.3, 0.5
    // makes it pink. At size 60 it leaves a narrow margin inside the 64 pixels.
    heart.heart(32, 33, 60).fill(pal::white).clear();
    heart.ellipse(20, 22, 7, 5).fill(hex(0xFFFFFF, 0.6));
    out.png("particle_heart.png", heart);
}

// Each call overlays one effect's changes on a fresh base(), so no effect influences another.
// Change emissionRate, particleLifespan, duration and maxParticles together: the rate times the
// lifespan is about how many particles live at once. For the endless steam that is 14 x 2.2, about
// 31, or 38 at the longest lifespan of 2.7, under its limit of 40. The burst emits 170 x 0.3,
// about 51, against 50. The steam also sets the green and blue variances to 0, since those of
// base() would tint its grey.
void lists(Output& out) {
    // A quick golden burst where the player just succeeded.
    out.text("MV_ToolCompleteParticle.plist", plist(with(base(), {{"maxParticles", 50},
                                                                  {"duration", 0.3},
                                                                  {"emissionRate", 170},
                                                                  {"particleLifespan", 0.9},
                                                                  {"speed", 260},
                                                                  {"gravityy", -300}}),
                                                    "particle_star.png"));
    // Stars born anywhere over the screen (the emitter sits at its centre) and falling.
    out.text("fallingstar.plist", plist(with(base(), {{"maxParticles", 160},
                                                      {"duration", 3.0},
                                                      {"emissionRate", 55},
                                                      {"particleLifespan", 3.2},
                                                      {"particleLifespanVariance", 0.6},
                                                      {"angle", 270},
                                                      {"angleVariance", 12},
                                                      {"speed", 160},
                                                      {"speedVariance", 50},
                                                      {"gravityy", -60},
                                                      {"sourcePositionVariancex", 540},
                                                      {"sourcePositionVariancey", 380},
                                                      {"startParticleSize", 46},
                                                      {"finishParticleSize", 30},
                                                      {"startColorRed", 1},
                                                      {"startColorGreen", 0.9},
                                                      {"startColorBlue", 0.35},
                                                      {"startColorVarianceRed", 0.1},
                                                      {"startColorVarianceGreen", 0.2},
                                                      {"startColorVarianceBlue", 0.5},
                                                      {"finishColorAlpha", 0.2}}),
                                        "particle_star.png"));
    // The story overlay's sparkle: a soft white twinkle.
    out.text("Complete_Particle.plist", plist(with(base(), {{"maxParticles", 80},
                                                            {"duration", 1.5},
                                                            {"emissionRate", 60},
                                                            {"speed", 90},
                                                            {"gravityy", 0},
                                                            {"sourcePositionVariancex", 300},
                                                            {"sourcePositionVariancey", 40},
                                                            {"startColorGreen", 1},
                                                            {"startColorBlue", 1},
                                                            {"finishColorGreen", 0.9},
                                                            {"finishColorBlue", 0.6}}),
                                              "particle_sparkle.png"));
    // Steam: slow grey-white puffs along -x with a little drift, for ever.
    out.text("KitchenSmoke1.plist", plist(with(base(), {{"maxParticles", 40},
                                                        {"duration", -1},
                                                        {"emissionRate", 14},
                                                        {"particleLifespan", 2.2},
                                                        {"particleLifespanVariance", 0.5},
                                                        {"angle", 180},
                                                        {"angleVariance", 12},
                                                        {"speed", 34},
                                                        {"speedVariance", 10},
                                                        {"gravityx", -12},
                                                        {"gravityy", 0},
                                                        {"sourcePositionVariancex", 4},
                                                        {"sourcePositionVariancey", 22},
                                                        {"startParticleSize", 26},
                                                        {"startParticleSizeVariance", 8},
                                                        {"finishParticleSize", 64},
                                                        {"rotationEnd", 90},
                                                        {"startColorRed", 1},
                                                        {"startColorGreen", 1},
                                                        {"startColorBlue", 1},
                                                        {"startColorAlpha", 0.55},
                                                        {"startColorVarianceGreen", 0},
                                                        {"startColorVarianceBlue", 0},
                                                        {"finishColorRed", 0.95},
                                                        {"finishColorGreen", 0.95},
                                                        {"finishColorBlue", 0.95},
                                                        {"finishColorAlpha", 0},
                                                        {"blendFuncDestination", 771}}),
                                          "particle_smoke.png"));
    // Hearts rising from the kiss.
    out.text("kissHearts.plist", plist(with(base(), {{"maxParticles", 40},
                                                     {"duration", 2.0},
                                                     {"emissionRate", 18},
                                                     {"particleLifespan", 2.0},
                                                     {"angle", 90},
                                                     {"angleVariance", 30},
                                                     {"speed", 110},
                                                     {"speedVariance", 30},
                                                     {"gravityy", 30},
                                                     {"sourcePositionVariancex", 40},
                                                     {"startParticleSize", 42},
                                                     {"finishParticleSize", 24},
                                                     {"rotationStartVariance", 20},
                                                     {"rotationEnd", 0},
                                                     {"rotationEndVariance", 20},
                                                     {"startColorRed", 1},
                                                     {"startColorGreen", 0.3},
                                                     {"startColorBlue", 0.5},
                                                     {"startColorVarianceGreen", 0.1},
                                                     {"startColorVarianceBlue", 0.1},
                                                     {"finishColorRed", 1},
                                                     {"finishColorGreen", 0.5},
                                                     {"finishColorBlue", 0.7},
                                                     {"blendFuncDestination", 771}}),
                                       "particle_heart.png"));
    // The hint sparkle: a ring of twinkles circling the spot, for ever. The game shows it at
    // 0.2 scale, hence the large sizes: a ring about 18 px across on screen, so that the rings
    // of two places of a small passport face (24 px apart at the closest) stay apart.
    out.text("hint.plist", plist(with(base(), {{"emitterType", 1},
                                               {"maxParticles", 40},
                                               {"duration", -1},
                                               {"emissionRate", 30},
                                               {"particleLifespan", 1.2},
                                               {"particleLifespanVariance", 0.2},
                                               {"angle", 0},
                                               {"angleVariance", 360},
                                               {"maxRadius", 45},
                                               {"maxRadiusVariance", 0},
                                               {"minRadius", 35},
                                               {"rotatePerSecond", 180},
                                               {"startParticleSize", 28},
                                               {"startParticleSizeVariance", 4},
                                               {"finishParticleSize", 12},
                                               {"startColorRed", 1},
                                               {"startColorGreen", 1},
                                               {"startColorBlue", 0.6}}),
                                 "particle_sparkle.png"));
}

}  // namespace

// The lists and the textures are separate groups, which main may run at the same time on different
// threads. That works because the two functions share nothing but the Output, and a list only
// names its texture without opening it. Running with --only particles-lists writes the lists
// without redrawing their pictures.
REGISTER_ART("particles-lists", lists);
// Group names have to be unique across the program: main reports a failure when two neighbouring
// groups carry the same name.
REGISTER_ART("particles-textures", textures);

}  // namespace art
