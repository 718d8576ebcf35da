/*
 * Builds each clip in memory by adding enveloped tones and filtered noise into one float buffer.
 * Each recipe gets a fresh Track and layers its calls at their own start times, then Finish turns
 * the sum into 16-bit samples. That last step scales by the loudest sample, so a gain sets the
 * balance between the layers of one sound, not how loud its clip comes out.
 */
#include "services/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float PI = 3.14159265f;
constexpr float PEAK = 0.8f;  // of full scale, after mixing

enum class Wave { Sine, Square, Saw, Triangle };

// Float samples while a sound is put together.
class Track {
public:
    explicit Track(int rate) : rate_(rate) {}

    // A tone gliding from `f0` to `f1` Hz, starting `at` seconds in, with a
    // short attack and an exponential decay over its length.
    void Tone(float at, float seconds, float f0, float f1, Wave wave, float gain,
              float vibrato = 0) {
        const int n = Count(seconds);
        const int start = Count(at);
        Grow(start + n);
        float phase = 0;
        for (int i = 0; i < n; ++i) {
            const float t = float(i) / float(n);
            float f = f0 + (f1 - f0) * t;
            if (vibrato > 0) f *= 1 + 0.03f * std::sin(2 * PI * vibrato * float(i) / float(rate_));
            // The phase is summed step by step, in cycles, because the frequency changes along the
            // glide and each step must carry on from the last. Dropping the whole part keeps it
            // within the one cycle Shape works on.
            phase += f / float(rate_);
            phase -= std::floor(phase);
            samples_[size_t(start + i)] += Shape(wave, phase) * Envelope(t, seconds) * gain;
        }
    }

    // Noise through a one-pole low-pass whose cut-off glides from `c0` to
    // `c1` (0..1 of the band); `high` keeps what the filter removes instead.
    void Noise(float at, float seconds, float c0, float c1, float gain, bool high = false) {
        const int n = Count(seconds);
        const int start = Count(at);
        Grow(start + n);
        float low = 0;
        for (int i = 0; i < n; ++i) {
            const float t = float(i) / float(n);
            const float white = NextNoise();
            // Moves `low` this fraction of the way to the new sample: at 0.25, from 0 towards 0.8,
            // it becomes 0.2, and the high output is the other 0.6.
            low += (c0 + (c1 - c0) * t) * (white - low);
            const float v = high ? white - low : low;
            samples_[size_t(start + i)] += v * Envelope(t, seconds) * gain;
        }
    }

    SoundClip Finish() const {
        // Starts just above zero so that a silent track does not divide by zero. With a loudest
        // sample of 1.6 the scale is about 16384, which puts that sample near 26214.
        float peak = 1e-6f;
        for (float v : samples_) peak = std::max(peak, std::abs(v));
        const float scale = PEAK / peak * 32767.0f;
        SoundClip clip;
        clip.samples.reserve(samples_.size());
        for (float v : samples_)
            clip.samples.push_back(int16_t(std::clamp(v * scale, -32767.0f, 32767.0f)));
        return clip;
    }

private:
    // At least one sample, so the loops can divide by their count. A start of 0 also becomes 1,
    // which leaves sample 0 silent.
    int Count(float seconds) const { return std::max(1, int(seconds * float(rate_))); }
    // Only ever lengthens, so a shorter layer added later keeps the tail of a longer one.
    void Grow(int n) {
        if (int(samples_.size()) < n) samples_.resize(size_t(n), 0.0f);
    }
    static float Shape(Wave wave, float phase) {
        switch (wave) {
            case Wave::Sine:
                return std::sin(2 * PI * phase);
            case Wave::Square:
                return phase < 0.5f ? 0.6f : -0.6f;
            case Wave::Saw:
                return 2 * phase - 1;
            case Wave::Triangle:
                // Falls from 1 at phase 0 to -1 at 0.5 and climbs back; the attack hides that it
                // starts at its top.
                return 4 * std::abs(phase - 0.5f) - 1;
        }
        return 0;
    }
    // 5 ms attack (no click), then a decay to about 1% at the end.
    static float Envelope(float t, float seconds) {
        const float attack = std::min(1.0f, t * seconds / 0.005f);
        return attack * std::exp(-4.6f * t);
    }
    float NextNoise() {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, giving -1 up to just below 1.
        return float(state_ >> 8) / float(1u << 24) * 2 - 1;
    }

    int rate_;
    std::vector<float> samples_;
    uint32_t state_ = 0x2545F491u;
};

}  // namespace

std::map<std::string, SoundClip, std::less<>> SynthesizeSounds(int rate) {
    std::map<std::string, SoundClip, std::less<>> out;
    auto make = [&](std::string_view name, auto build) {
        Track t(rate);
        build(t);
        out.emplace(std::string(name), t.Finish());
    };
    make(Sound::Dig, [](Track& t) {
        t.Noise(0, 0.14f, 0.25f, 0.05f, 1.0f);
        t.Tone(0, 0.1f, 130, 60, Wave::Sine, 0.7f);
    });
    make(Sound::Place, [](Track& t) {
        t.Tone(0, 0.09f, 190, 95, Wave::Triangle, 1.0f);
        t.Noise(0, 0.03f, 0.5f, 0.3f, 0.4f);
    });
    make(Sound::Footstep, [](Track& t) { t.Noise(0, 0.07f, 0.08f, 0.03f, 1.0f); });
    make(Sound::Jump, [](Track& t) { t.Tone(0, 0.16f, 240, 470, Wave::Sine, 1.0f); });
    make(Sound::Splash, [](Track& t) {
        t.Noise(0, 0.4f, 0.3f, 0.1f, 1.0f, true);
        t.Noise(0, 0.3f, 0.2f, 0.05f, 0.6f);
        // Four short rising chirps, 60 ms apart and each higher than the last; the final one ends
        // at 0.28 s, inside the noise.
        for (int i = 0; i < 4; ++i)
            t.Tone(0.05f + 0.06f * float(i), 0.05f, 500 + 130 * float(i), 900 + 150 * float(i),
                   Wave::Sine, 0.25f);
    });
    make(Sound::BattleRay, [](Track& t) {
        t.Tone(0, 0.32f, 950, 280, Wave::Saw, 0.6f, 30);
        t.Tone(0, 0.32f, 1900, 560, Wave::Sine, 0.3f);
    });
    make(Sound::Hit, [](Track& t) {
        t.Noise(0, 0.1f, 0.6f, 0.2f, 0.8f);
        t.Tone(0, 0.1f, 160, 110, Wave::Square, 0.6f);
    });
    make(Sound::Defeated, [](Track& t) {
        t.Tone(0, 0.55f, 620, 90, Wave::Triangle, 1.0f, 8);
        t.Noise(0.1f, 0.4f, 0.1f, 0.02f, 0.3f);
    });
    make(Sound::BallThrow, [](Track& t) { t.Noise(0, 0.22f, 0.05f, 0.45f, 1.0f); });
    make(Sound::BallPickup, [](Track& t) {
        t.Tone(0, 0.08f, 880, 880, Wave::Sine, 0.8f);
        t.Tone(0.07f, 0.12f, 1320, 1320, Wave::Sine, 0.8f);
    });
    make(Sound::LevelUp, [](Track& t) {
        const float notes[] = {523, 659, 784, 1047};
        for (int i = 0; i < 4; ++i)
            t.Tone(0.09f * float(i), 0.16f, notes[i], notes[i], Wave::Triangle, 0.8f);
    });
    make(Sound::Evolution, [](Track& t) {
        const float notes[] = {392, 523, 659, 784, 1047, 1319};
        for (int i = 0; i < 6; ++i)
            t.Tone(0.1f * float(i), 0.3f, notes[i], notes[i], Wave::Triangle, 0.7f);
        // Outlasts the final note, which ends at 0.8 s, so this quiet layer sets the clip's
        // length.
        t.Tone(0, 0.9f, 2093, 2637, Wave::Sine, 0.15f, 12);
    });
    make(Sound::UiClick, [](Track& t) { t.Tone(0, 0.035f, 2000, 1600, Wave::Sine, 1.0f); });
    make(Sound::AdShown, [](Track& t) {
        t.Tone(0, 0.2f, 660, 660, Wave::Sine, 0.8f);
        t.Tone(0.12f, 0.3f, 990, 990, Wave::Sine, 0.8f);
    });
    return out;
}
