/*
 * Mixes short clips into one mono 16-bit stream on SDL's audio thread. Play fills a voice on the
 * caller's thread, and SDL calls Callback, which hands its buffer to Mix to add up the busy
 * voices. Both sides share voices_, so Play changes it only under the device lock. A voice keeps a
 * pointer to the clip, not a copy: the clip must outlive its playing.
 */
#include "backends/sdl/SdlAudio.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "backends/sdl/QuietStderr.h"

namespace {
constexpr int BUFFER_SAMPLES = 512;  // about 23 ms at 22 kHz: short enough to feel immediate
}

std::unique_ptr<SdlAudio> SdlAudio::Create() {
    // Probing devices that are not there prints a line for each; the
    // caller says once that the game plays silent.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec want{};
    want.freq = Audio::SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_SAMPLES;
    want.callback = &SdlAudio::Callback;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // With no changes allowed (the last 0), SDL converts for the hardware itself, so Mix can count
    // on the format asked for.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const SoundClip& clip, float gain) {
    // Mix reads a sample before it checks for the end, so an empty clip must never get a voice.
    if (clip.samples.empty()) return;
    SDL_LockAudioDevice(device_);
    // A free voice, or else the one nearest its end.
    Voice* pick = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.clip) {
            pick = &v;
            break;
        }
        // pick has a clip here: a free first voice would have ended the loop already. With 300
        // samples left against 900, the one with 300 is cut off.
        if (v.clip->samples.size() - v.position < pick->clip->samples.size() - pick->position)
            pick = &v;
    }
    *pick = {&clip, 0, gain};
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<int16_t*>(stream),
                                      bytes / int(sizeof(int16_t)));
}

void SdlAudio::Mix(int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        float sum = 0;
        for (Voice& v : voices_) {
            if (!v.clip) continue;
            sum += float(v.clip->samples[v.position]) * v.gain;
            if (++v.position >= v.clip->samples.size()) v.clip = nullptr;
        }
        // Loud voices flatten instead of wrapping round: 20000 + 20000 gives 32767.
        out[i] = int16_t(std::clamp(sum, -32767.0f, 32767.0f));
    }
}
