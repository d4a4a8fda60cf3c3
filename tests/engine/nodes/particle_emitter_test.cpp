// Particle settings from a property list and the emitter's life cycle, without a scene.
#include "engine/nodes/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lv {
namespace {

// Joins the entries into one dict without escaping or checking them, so each caller must pass
// well-formed key and value pairs. Unless an entry holds a dict of its own, "</dict>" occurs once
// in the result, and the range test below relies on that to find where to insert.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>";
}

// The zero variances make each flight predictable: straight up at speed 100, slowed by gravity of
// -50. Emission lasts 0.5 s and a life 1 s, so particles outlive the emission. There is no
// emission rate and no red, green or blue for the finish colour, which lets the first test check
// the derived rate and a default.
const std::string kBurst = plist(
    "<key>maxParticles</key><integer>50</integer>"
    "<key>duration</key><real>0.5</real>"
    "<key>particleLifespan</key><real>1.0</real>"
    "<key>particleLifespanVariance</key><real>0</real>"
    "<key>angle</key><real>90</real><key>angleVariance</key><real>0</real>"
    "<key>speed</key><real>100</real><key>speedVariance</key><real>0</real>"
    "<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>"
    "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>"
    "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
    "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
    "<key>finishColorAlpha</key><real>0</real>"
    "<key>blendFuncSource</key><integer>770</integer>"
    "<key>blendFuncDestination</key><integer>1</integer>"
    "<key>emitterType</key><real>0</real>"
    "<key>textureFileName</key><string>spark.png</string>");

TEST(ParticlePlist, ReadsTheSettingsAndRejectsWhatIsNoParticleList) {
    std::string error;
    const auto c = parseParticlePlist(kBurst, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->maxParticles, 50);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    EXPECT_FLOAT_EQ(c->emissionRate, 50.0f);  // no rate given: max particles per life
    EXPECT_FLOAT_EQ(c->gravity.y, -50);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c->endColor.r, 1.0f);  // absent keys keep their defaults
    EXPECT_EQ(c->blendDestination, 1);
    EXPECT_EQ(c->textureFileName, "spark.png");
    EXPECT_EQ(c->mode, ParticleConfig::Mode::Gravity);

    // Each text fails in its own way: cut off inside a key, empty, an array where the dict
    // belongs, a word where a number belongs, and a dict without maxParticles.
    for (const std::string& bad :
         {std::string("<plist><dict><key>maxParticles"), std::string(""),
          std::string("<plist><array/></plist>"), plist("<key>maxParticles</key><real>x</real>"),
          plist("<key>angle</key><real>3</real>")}) {
        // Cleared for each text, or the message left by an earlier one would satisfy the check
        // that this one reports something.
        error.clear();
        EXPECT_FALSE(parseParticlePlist(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ParticleEmitterTest, EmitsForItsDurationThenStopsAndResetStartsOver) {
    // The parser takes null for the error when the caller wants no message. The result is
    // dereferenced unchecked, so kBurst must parse here.
    ParticleEmitter e(*parseParticlePlist(kBurst, nullptr), 7);
    for (int i = 0; i < 15; ++i) e.update(1.0f / 60);  // 0.25 s at 50 a second
    // 0.25 s at 50 a second is 12.5 particles, and only whole ones exist, hence the tolerance of
    // 1. None has reached its 1 s life yet, so births alone set the count.
    EXPECT_NEAR(static_cast<double>(e.particles().size()), 12.0, 1.0);
    EXPECT_TRUE(e.isActive());
    // This reference points into the emitter's own list and is read only before the next update,
    // which may change that list.
    const Particle& p = e.particles().front();
    EXPECT_GT(p.pos.y, 10);  // angle 90: they fly up
    EXPECT_NEAR(p.pos.x, 0, 1e-3);
    // Size runs from 16 to 4 and alpha from 1 to 0 over the life. At an age of 0.2 s, for example,
    // they are 13.6 and 0.8.
    EXPECT_LT(p.size, 16);
    EXPECT_LT(p.color.a, 1);

    // Now 45 steps, or 0.75 s, have passed: emission is over, yet even the first particle is
    // younger than 1 s. An inactive emitter must go on moving and ageing what it has already
    // emitted.
    for (int i = 0; i < 30; ++i) e.update(1.0f / 60);  // past the 0.5 s duration
    EXPECT_FALSE(e.isActive());
    const size_t left = e.particles().size();
    EXPECT_GT(left, 0u);
    for (int i = 0; i < 70; ++i) e.update(1.0f / 60);  // every particle has lived its second
    EXPECT_TRUE(e.particles().empty());

    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.elapsed(), 0);
    // Two steps make 1/30 s, in which 1.67 particles fall due, so exactly one appears. A fraction
    // carried over from the first run could push this to two, so the exact count also checks that
    // reset starts the emission afresh.
    e.update(1.0f / 60);
    e.update(1.0f / 60);
    EXPECT_EQ(e.particles().size(), 1u);
}

TEST(ParticleEmitterTest, StopEndsEmissionAtOnceAndEndlessSystemsKeepGoing) {
    ParticleConfig c = *parseParticlePlist(kBurst, nullptr);
    // A duration of -1 means no end. The other settings stay, so rate times life is 50 * 1 = 50
    // living particles.
    c.duration = -1;
    ParticleEmitter endless(c, 1);
    // 600 steps are 10 s, ten lives over, so births and deaths have long balanced near 50 by the
    // time of the count.
    for (int i = 0; i < 600; ++i) endless.update(1.0f / 60);
    EXPECT_TRUE(endless.isActive());
    EXPECT_NEAR(static_cast<double>(endless.particles().size()), 50.0, 2.0);
    endless.stop();
    endless.update(1.0f / 60);
    EXPECT_FALSE(endless.isActive());
    const size_t before = endless.particles().size();
    // One large step of half a life. The ages are spread over the whole second, so about half of
    // the particles expire, and after stop nothing replaces them.
    endless.update(0.5f);
    EXPECT_LT(endless.particles().size(), before);
}

TEST(ParticleEmitterTest, RadiusModeCirclesTheEmitterFromStartToEndRadius) {
    ParticleConfig c = *parseParticlePlist(kBurst, nullptr);
    // The mode is set by hand because the burst's emitterType of 0 parses as Gravity.
    c.mode = ParticleConfig::Mode::Radius;
    c.startRadius = 100;
    c.endRadius = 0;
    c.rotatePerSecond = 180;
    // With a limit of one, index 0 is the same particle in both measurements. The rate of 50 was
    // worked out during parsing and does not follow this change.
    c.maxParticles = 1;
    ParticleEmitter e(c, 3);
    // At 50 a second a particle is due every 0.02 s, so this single step brings out the one that
    // is measured.
    e.update(0.02f);
    ASSERT_EQ(e.particles().size(), 1u);
    // The distance from the origin is the radius whatever the angle, so the turn of 180 degrees a
    // second does not disturb the checks.
    const float r0 = e.particles()[0].pos.length();
    for (int i = 0; i < 30; ++i) e.update(1.0f / 60);
    const float r1 = e.particles()[0].pos.length();
    EXPECT_NEAR(r0, 100, 3);
    EXPECT_NEAR(r1, 50, 3);  // half its life: half way from 100 to 0
}

TEST(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
    ParticleConfig c = *parseParticlePlist(kBurst, nullptr);
    // Without these variances, particles from different seeds would fly alike and the last check,
    // that seed 43 differs from 42, would fail.
    c.angleVar = 180;
    c.speedVar = 50;
    ParticleEmitter a(c, 42), b(c, 42), other(c, 43);
    // Ten steps give 8.3 due particles, so index 0 exists. The emitters are stepped in turn, which
    // would spoil the equality of a and b if they drew from one common random stream.
    for (int i = 0; i < 10; ++i) {
        a.update(1.0f / 60);
        b.update(1.0f / 60);
        other.update(1.0f / 60);
    }
    ASSERT_EQ(a.particles().size(), b.particles().size());
    EXPECT_EQ(a.particles()[0].pos, b.particles()[0].pos);
    EXPECT_NE(a.particles()[0].pos, other.particles()[0].pos);
}

// A number out of range does not fail the parse: it moves to the nearest bound and is reported
// through the third argument, so a duration of -7 becomes -1, which is endless.
TEST(ParticlePlist, EveryNumberIsBroughtIntoTheRangeOfItsKeyWithOneLineEach) {
    const struct {
        const char* entry;
        float ParticleConfig::*field;  // null: checked below by hand
        float kept;
        const char* line;  // what the clamped list says; empty: nothing was clamped
    } cases[] = {
        // Whole numbers first: the allocation a count drives, and a float no int holds.
        {"<key>maxParticles</key><integer>2000000000</integer>", nullptr, 10000,
         "maxParticles 2000000000 is outside 0 to 10000; using 10000"},
        {"<key>maxParticles</key><real>1e10</real>", nullptr, 10000,
         "maxParticles 10000000000 is outside 0 to 10000; using 10000"},
        {"<key>maxParticles</key><integer>-5</integer>", nullptr, 0,
         "maxParticles -5 is outside 0 to 10000; using 0"},
        {"<key>maxParticles</key><real>nan</real>", nullptr, 0,
         "maxParticles is not a number; using 0"},
        {"<key>maxParticles</key><real>10000</real>", nullptr, 10000, ""},
        {"<key>blendFuncSource</key><real>-1e300</real>", nullptr, 0,
         "blendFuncSource -1e+300 is outside 0 to 776; using 0"},
        {"<key>duration</key><real>-7</real>", &ParticleConfig::duration, -1,
         "duration -7 is outside -1 to 3600; using -1"},
        {"<key>speed</key><real>inf</real>", &ParticleConfig::speed, 1e5f,
         "speed inf is outside -100000 to 100000; using 100000"},
        {"<key>emissionRate</key><real>1e30</real>", &ParticleConfig::emissionRate, 1e6f,
         "emissionRate 1e+30 is outside 0 to 1000000; using 1000000"},
        {"<key>particleLifespan</key><real>-2</real>", &ParticleConfig::life, 0,
         "particleLifespan -2 is outside 0 to 3600; using 0"},
        {"<key>startParticleSize</key><real>16</real>", &ParticleConfig::startSize, 16, ""},
        // No rate in the list: the count over one life, which a life of 1e-40 would make inf.
        {"<key>particleLifespan</key><real>1e-40</real>", &ParticleConfig::emissionRate, 1e6f, ""},
        {"<key>particleLifespan</key><real>0.5</real>", &ParticleConfig::emissionRate, 100, ""},
    };
    // The last two rows check the derived rate: 50 / 0.5 = 100, while 50 / 1e-40 exceeds any float
    // and is held at 1e6. No line is expected there, since the list itself held no bad rate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The case's own entry comes last, so it wins over the burst's.
        std::string text = kBurst;
        text.insert(text.find("</dict>"), c.entry);
        std::vector<std::string> clamped;
        std::string error;
        const auto config = parseParticlePlist(text, &error, &clamped);
        ASSERT_TRUE(config) << error;
        if (c.field) {
            EXPECT_EQ((*config).*c.field, c.kept);
        } else if (std::string(c.entry).find("blend") != std::string::npos) {
            // Both whole-number settings have a null field, because a pointer to a float member
            // cannot name them; the entry's text tells them apart.
            EXPECT_EQ(config->blendSource, int(c.kept));
        } else {
            EXPECT_EQ(config->maxParticles, int(c.kept));
        }
        if (*c.line) {
            // Comparing the whole vector also proves that none of the burst's own values was
            // reported.
            EXPECT_EQ(clamped, std::vector<std::string>{c.line});
        } else {
            // googletest evaluates the streamed message only on failure, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(clamped.empty()) << clamped.front();
        }
        // The emitter takes any of them: no allocation without end, nothing undefined.
        ParticleEmitter emitter(*config, 1);
        // At the top rate of 1e6 these 0.05 s make 50000 particles due, so the count has to be
        // held by the limit and not by the rate.
        for (int i = 0; i < 3; ++i) emitter.update(1.0f / 60);
        EXPECT_LE(emitter.particles().size(), size_t(kMaxParticles));
    }
}

}  // namespace
}  // namespace lv
