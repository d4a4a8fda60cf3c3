// Text to speech into memory for the generator's voices and narrations. The narrator is
// festival's HTS voice (a statistical voice, much warmer than a formant one), run as its own
// program once a text, so texts can be spoken on several threads and a text's samples depend
// on that text alone. Where festival or the voice is not installed, the espeak-ng library
// speaks instead (synchronous mode, samples collected through its callback; no audio device).
// That library keeps global state: one Speaker at a time, used from one thread. Its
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

// Every voice speaks at this rate: the one the encoder is given for speech.
inline constexpr int kSpeechRate = 22050;

// festival's HTS voice through its text2wave program.
class Narrator {
  public:
    // Whether the program and the voice are installed and speak (tried once a process).
    static bool available();
    // Speaks UTF-8 text at kSpeechRate, trimmed like the Speaker's clips. Throws
    // std::runtime_error on an empty text or when the program fails.
    Pcm speak(const std::string& text) const;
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
