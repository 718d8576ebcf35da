/*
 * Checks the generated sound effects and the rules for playing them without any audio device. The
 * clips are measured directly from their samples, while FakeSink stands where the output would be
 * and notes what reaches it, so counted plays can be told from heard ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/Audio.h"

namespace {

// Records what would have been heard.
struct FakeSink : AudioSink {
    // Holds the clip's address, not a copy, so a test can compare it with what Find returns.
    std::vector<std::pair<const SoundClip*, float>> played;
    void Play(const SoundClip& clip, float gain) override { played.push_back({&clip, gain}); }
};

// Kept by hand: a new sound is checked only once it is added here.
const std::string_view ALL_SOUNDS[] = {
    Sound::Dig,       Sound::Place,     Sound::Footstep, Sound::Jump,      Sound::Splash,
    Sound::BattleRay, Sound::Hit,       Sound::Defeated, Sound::BallThrow, Sound::BallPickup,
    Sound::LevelUp,   Sound::Evolution, Sound::UiClick,  Sound::AdShown};

// Every effect the game plays exists, is short, loud enough and never clips.
TEST(Audio, EveryEffectIsMadeShortAndUnclipped) {
    Audio audio;
    for (std::string_view name : ALL_SOUNDS) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* clip = audio.Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->seconds(), 0.02);
        EXPECT_LT(clip->seconds(), 1.2) << "an effect, not music";
        int peak = 0;
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
        // Allows peaks from 16384 to 32766; a sample at either end of the 16-bit range fails the
        // next check.
        EXPECT_GT(peak, 32767 / 2);
        EXPECT_LT(peak, 32767);
    }
    // Made the same way on every start.
    Audio again;
    EXPECT_EQ(again.Find(Sound::Splash)->samples, audio.Find(Sound::Splash)->samples);
}

TEST(Audio, PlaysAreCountedHeardOrNotAndFollowTheVolume) {
    Audio audio;
    audio.Play(Sound::Jump);  // no sink: counted only
    FakeSink sink;
    audio.SetSink(&sink);
    audio.SetVolume(0.5f);
    audio.Play(Sound::Jump, 0.8f);
    ASSERT_EQ(sink.played.size(), 1u);
    EXPECT_EQ(sink.played[0].first, audio.Find(Sound::Jump));
    // The call's gain times the volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(sink.played[0].second, 0.4f);
    audio.SetMuted(true);
    audio.Play(Sound::Jump);
    audio.SetMuted(false);
    audio.SetVolume(0);
    audio.Play(Sound::Jump);
    audio.SetVolume(3);  // clamped
    EXPECT_FLOAT_EQ(audio.volume(), 1.0f);
    audio.Play("no such sound");
    EXPECT_EQ(sink.played.size(), 1u) << "muted, silent or unknown: nothing heard";
    // The four are the plays without a sink, heard, muted and at volume 0.
    EXPECT_EQ(audio.PlayedCount(Sound::Jump), 4);
    EXPECT_EQ(audio.PlayedCount("no such sound"), 1);
    // The sink is destroyed before `audio`, being declared after it, so it is detached first.
    audio.SetSink(nullptr);
}

}  // namespace
