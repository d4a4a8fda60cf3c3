// Speech synthesis into memory on espeak-ng. The library calls back with blocks of 16-bit
// samples; the user data of the first event of each block carries our collecting buffer.
#include "tools/sounds/speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace lv::sounds {

namespace {

bool gSpeakerAlive = false;

int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav == nullptr || count <= 0 || events == nullptr) return 0;
    auto* out = static_cast<std::vector<short>*>(events[0].user_data);
    if (out != nullptr) out->insert(out->end(), wav, wav + count);
    return 0;
}

// Keeps `margin` seconds before the first and after the last sample above the threshold.
void trimSilence(Pcm& pcm, double margin) {
    auto& s = pcm.samples;
    const float threshold = 0.01f;
    auto loud = [&](float x) { return std::fabs(x) > threshold; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) {
        s.clear();
        return;
    }
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    const long pad = long(margin * pcm.rate);
    const long begin = std::max(0L, long(first - s.begin()) - pad);
    const long end = std::min(long(s.size()), long(last - s.begin()) + pad);
    s = std::vector<float>(s.begin() + begin, s.begin() + end);
}

}  // namespace

// The library is started once per process and stopped at exit: starting it again after
// stopping it hangs in its own shutdown.
static int libraryRate() {
    struct Library {
        int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        Library() {
            if (rate > 0) espeak_SetSynthCallback(collect);
        }
        ~Library() {
            if (rate > 0) espeak_Terminate();
        }
    };
    static Library library;
    return library.rate;
}

Speaker::Speaker(const Voice& voice) {
    if (gSpeakerAlive) throw std::runtime_error("speech: only one speaker at a time");
    rate_ = libraryRate();
    if (rate_ <= 0) throw std::runtime_error("speech: the speech library did not start");
    voice_ = voice;
    selectVoice();
    gSpeakerAlive = true;
}

Speaker::~Speaker() {
    gSpeakerAlive = false;
}

void Speaker::selectVoice() {
    if (espeak_SetVoiceByName(voice_.name.c_str()) != EE_OK)
        throw std::runtime_error("speech: no voice named " + voice_.name);
    espeak_SetParameter(espeakRATE, voice_.wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, voice_.pitch, 0);
    espeak_SetParameter(espeakRANGE, voice_.range, 0);
}

Pcm Speaker::speak(const std::string& text) {
    if (text.find_first_not_of(" \t\n") == std::string::npos)
        throw std::runtime_error("speech: nothing to say");
    // The voice's breath noise draws from the C library's generator: reseeding keeps other
    // users of that generator from changing our samples.
    std::srand(1);
    std::vector<short> raw;
    const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                          espeakCHARS_UTF8, nullptr, &raw);
    if (err != EE_OK || espeak_Synchronize() != EE_OK)
        throw std::runtime_error("speech: synthesis failed for \"" + text + "\"");
    Pcm pcm;
    pcm.rate = rate_;
    pcm.samples.reserve(raw.size());
    for (short v : raw) pcm.samples.push_back(float(v) / 32768.0f);
    trimSilence(pcm, 0.06);
    if (pcm.samples.empty()) throw std::runtime_error("speech: silence for \"" + text + "\"");
    return pcm;
}

}  // namespace lv::sounds
