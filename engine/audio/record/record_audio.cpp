// The record backend's bookkeeping.
#include "engine/audio/record/record_audio.h"

namespace lv {
namespace {

// Starts a call with only its op set; the other fields keep the defaults of Call unless the caller
// fills them in.
RecordAudio::Call bare(RecordAudio::Op op) {
    RecordAudio::Call call;
    call.op = op;
    return call;
}

}  // namespace

void RecordAudio::startMusic(const std::string& file, bool loop) {
    Call call = bare(Op::PlayMusic);
    call.file = file;
    call.loop = loop;
    calls_.push_back(call);
    // A non-empty name stands for music on the channel. Starting a track also lifts a pause left
    // by the previous one.
    musicFile_ = file;
    paused_ = false;
}

void RecordAudio::pauseMusic() {
    calls_.push_back(bare(Op::PauseMusic));
    // A pause with no music is recorded but does not set the flag.
    paused_ = !musicFile_.empty();
}

void RecordAudio::resumeMusic() {
    calls_.push_back(bare(Op::ResumeMusic));
    paused_ = false;
}

void RecordAudio::stopMusic() {
    calls_.push_back(bare(Op::StopMusic));
    musicFile_.clear();
    paused_ = false;
}

void RecordAudio::applyMusicVolume(float volume) {
    Call call = bare(Op::MusicVolume);
    call.volume = volume;
    calls_.push_back(call);
}

void RecordAudio::startEffect(unsigned id, const std::string& file, bool loop, float pitch,
                              float pan, float gain) {
    Call call = bare(Op::PlayEffect);
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = id;
    calls_.push_back(call);
    // Only looping effects are remembered: no sound is played here, so nothing would tell when a
    // one-shot ends.
    if (loop) looping_.insert(id);
}

void RecordAudio::stopOneEffect(unsigned id) {
    Call call = bare(Op::StopEffect);
    call.id = id;
    calls_.push_back(call);
    // Erasing an id that is not in the set does nothing, so one-shot or unknown ids are harmless,
    // yet the call is still recorded.
    looping_.erase(id);
}

void RecordAudio::stopEveryEffect() {
    // One entry, however many effects were looping.
    calls_.push_back(bare(Op::StopAllEffects));
    looping_.clear();
}

void RecordAudio::applyEffectsVolume(float volume) {
    Call call = bare(Op::EffectsVolume);
    call.volume = volume;
    calls_.push_back(call);
}

}  // namespace lv
