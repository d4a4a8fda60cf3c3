// Speech synthesis into memory: festival's text2wave writes headerless 16-bit samples at the
// rate asked for into a folder of the call's own; espeak-ng calls back with blocks of 16-bit
// samples, the user data of the first event of each block carrying our collecting buffer.
#include "tools/sounds/speech.h"

#include <espeak-ng/speak_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// festival reads its text as bytes of Latin-1: typographic marks become the plain ones a
// reader would say the same way, and other non-ASCII characters a pause.
std::string plainText(const std::string& text) {
    const std::pair<const char*, const char*> marks[] = {
        {"\u2014", ", "}, {"\u2013", ", "}, {"\u2019", "'"}, {"\u2018", "'"},
        {"\u201C", "\""}, {"\u201D", "\""}, {"\u2026", "..."}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : marks) {
            const std::size_t n = std::char_traits<char>::length(from);
            if (text.compare(i, n, from) == 0) {
                out += to;
                i += n;
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char(c == '\n' || c == '\t' ? ' ' : c);
            ++i;
        } else {
            out += ", ";
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
    }
    return out;
}

// A folder that lives as long as one call.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lv_voice_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("speech: no scratch folder");
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

bool Narrator::available() {
    static const bool works = [] {
        try {
            return Narrator{}.speak("Hello.").seconds() > 0.2;
        } catch (const std::exception&) {
            return false;
        }
    }();
    return works;
}

Pcm Narrator::speak(const std::string& text) const {
    if (text.find_first_not_of(" \t\n") == std::string::npos)
        throw std::runtime_error("speech: nothing to say");
    ScratchDir dir;
    const auto in = dir.path / "text.txt", out = dir.path / "speech.raw";
    {
        std::ofstream file(in, std::ios::binary);
        file << plainText(text) << '\n';
        if (!file) throw std::runtime_error("speech: cannot write " + in.string());
    }
    // text2wave reports a missing voice on its error stream and still exits with 0: what it
    // wrote is the only answer.
    const std::string command = "text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -otype raw -F " +
                                std::to_string(kSpeechRate) + " -o '" + out.string() + "' '" +
                                in.string() + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out))
        throw std::runtime_error("speech: festival did not speak \"" + text + "\"");
    std::ifstream file(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    Pcm pcm;
    pcm.rate = kSpeechRate;
    pcm.samples.reserve(bytes.size() / 2);
    // Native byte order, which on every machine we build for is little-endian.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto v = std::int16_t(std::uint16_t(std::uint8_t(bytes[i])) |
                                    std::uint16_t(std::uint8_t(bytes[i + 1])) << 8);
        pcm.samples.push_back(float(v) / 32768.0f);
    }
    trimSilence(pcm, 0.06);
    if (pcm.samples.empty()) throw std::runtime_error("speech: silence for \"" + text + "\"");
    return pcm;
}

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
