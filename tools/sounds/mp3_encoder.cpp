// MP3 encoding on LAME. Each call owns its encoder, so clips can be encoded on several
// threads at once. The first frame is reserved by the encoder and filled with its info frame
// once the length is known.
#include "tools/sounds/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace lv::sounds {

std::vector<std::uint8_t> encodeMp3(const Pcm& pcm, int kbps) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> gf(lame_init(), lame_close);
    if (!gf) throw std::runtime_error("mp3: no encoder");
    lame_set_num_channels(gf.get(), 1);
    lame_set_mode(gf.get(), MONO);
    lame_set_in_samplerate(gf.get(), pcm.rate);
    lame_set_out_samplerate(gf.get(), pcm.rate);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 2);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    lame_set_bWriteVbrTag(gf.get(), 1);
    if (lame_init_params(gf.get()) < 0) throw std::runtime_error("mp3: settings rejected");

    std::vector<std::uint8_t> out;
    const int block = 8192;
    std::vector<unsigned char> buf(std::size_t(block * 5 / 4 + 7200));
    const float* data = pcm.samples.data();
    const int total = int(pcm.samples.size());
    for (int done = 0; done < total; done += block) {
        const int n = std::min(block, total - done);
        // Mono input reads the left channel only; the right pointer is passed for form.
        const int got = lame_encode_buffer_ieee_float(gf.get(), data + done, data + done, n,
                                                      buf.data(), int(buf.size()));
        if (got < 0) throw std::runtime_error("mp3: encoding failed");
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    const int tail = lame_encode_flush(gf.get(), buf.data(), int(buf.size()));
    if (tail < 0) throw std::runtime_error("mp3: flush failed");
    out.insert(out.end(), buf.begin(), buf.begin() + tail);

    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    return out;
}

}  // namespace lv::sounds
