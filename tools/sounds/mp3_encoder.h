// MP3 encoding of a mono clip in memory, on the LAME library: constant bit rate, no ID3 tag,
// and the encoder's info frame (delay and padding) so decoders can play loops without a gap.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sounds/dsp.h"

namespace lv::sounds {

// Throws std::runtime_error when the encoder rejects the settings (rate, bit rate).
std::vector<std::uint8_t> encodeMp3(const Pcm& pcm, int kbps);

}  // namespace lv::sounds
