/*
 * Makes the clips once at construction and looks them up by name afterwards. Play counts the
 * request before it tests whether anything can be heard.
 */
#include "services/Audio.h"

#include <algorithm>

#include "services/SoundSynth.h"

double SoundClip::seconds() const { return double(samples.size()) / Audio::SAMPLE_RATE; }

Audio::Audio() : clips_(SynthesizeSounds(SAMPLE_RATE)) {}
Audio::~Audio() = default;

void Audio::Play(std::string_view name, float gain) {
    auto it = played_.find(name);
    // The key string is built only on a name's first play; later plays match the view directly.
    if (it == played_.end()) it = played_.emplace(std::string(name), 0).first;
    ++it->second;
    if (!sink_ || muted_ || volume_ <= 0) return;
    // Gain is clamped before scaling: 2.0 at volume 0.5 reaches the sink as 0.5.
    if (const SoundClip* clip = Find(name))
        sink_->Play(*clip, std::clamp(gain, 0.0f, 1.0f) * volume_);
}

void Audio::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

int Audio::PlayedCount(std::string_view name) const {
    auto it = played_.find(name);
    return it == played_.end() ? 0 : it->second;
}

const SoundClip* Audio::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> Audio::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}
