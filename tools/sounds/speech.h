// Text to speech into memory for the generator's voices and narrations, on the espeak-ng
// library (synchronous mode, samples collected through its callback; no audio device).
// The library keeps global state: one Speaker at a time, used from one thread. Its
// oscillators run on from one text to the next, so a text's samples depend on what the
// process spoke before it: the same texts in the same order give the same samples.
#pragma once

#include <string>

#include "tools/sounds/dsp.h"

namespace lv::sounds {

struct Voice {
    std::string name = "en-us+f3";  // language and variant, as the library names them
    int wordsPerMinute = 140;       // slower than the library's default, for young listeners
    int pitch = 62;                 // 0-100, library default 50
    int range = 70;                 // 0-100: how much the pitch moves; a lively reading
};

class Speaker {
  public:
    // Throws std::runtime_error when the library or the voice cannot be set up.
    explicit Speaker(const Voice& voice = {});
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Speaks UTF-8 text; the clip is trimmed to the speech with a short margin at each end.
    // Throws std::runtime_error on an empty text or when synthesis fails.
    Pcm speak(const std::string& text);

    int rate() const { return rate_; }

  private:
    void selectVoice();

    Voice voice_;
    int rate_ = 0;
};

}  // namespace lv::sounds
