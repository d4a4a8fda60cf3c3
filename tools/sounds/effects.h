// The generator's synthesised sounds: the looping background tune and the game's effects
// (taps, footsteps, kiss, doors, curtain, clock, sparkle, putting things down). Each is a
// pure function: same samples on every call, noise from fixed seeds.
#pragma once

#include "tools/sounds/dsp.h"

namespace lv::sounds {

constexpr int kSynthRate = 44100;

// Eight bars in F major at 100 beats a minute (19.2 s), rendered circularly so that it loops
// without a seam: notes ringing past the last bar sound on into the first.
Pcm backgroundTune();

Pcm tapClick();      // a short soft pop for buttons
Pcm footsteps();     // looping: four steps in 2.0 s, each slightly different
Pcm kiss();          // looping: "mwah, mwah" then a rest, 1.2 s
Pcm doorOpen();      // a sliding door rolling open, ending in a soft bump
Pcm doorClose();     // a door rolling shut, a thud and the latch
Pcm curtainSwish();  // a cloth swish with the rattle of curtain rings
Pcm clockTick();     // looping: tick and tock, one second
Pcm sparkle();       // rising glassy chimes with a shimmer
Pcm putDown();       // a soft thump of cloth set down
Pcm dropInBag();     // a bright plop with a rustle

}  // namespace lv::sounds
