#pragma once
#include <memory>

#include "services/Audio.h"

// Plays clips on the default SDL audio device, mixing a few at a time.
// Create returns none when no device can be opened (the game then runs
// silent, still counting its sounds).
class SdlAudio : public AudioSink {
public:
    static std::unique_ptr<SdlAudio> Create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(const SoundClip& clip, float gain) override;

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        size_t position = 0;
        float gain = 0;
    };
    static constexpr int VOICES = 12;

    SdlAudio() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Mix(int16_t* out, int count);

    unsigned device_ = 0;
    Voice voices_[VOICES];
};
