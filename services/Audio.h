#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A short mono sound, 16-bit samples at Audio::SAMPLE_RATE.
struct SoundClip {
    std::vector<int16_t> samples;
    double seconds() const;
};

// Where clips are heard: the window backend's audio device. Headless runs
// have none and play nothing.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Play(const SoundClip& clip, float gain) = 0;
};

// The game's sound effects, made in code at start-up (as the block atlas is),
// played by name. Every play is counted, heard or not, so headless runs and
// tests can see which actions made which sounds.
class Audio {
public:
    static constexpr int SAMPLE_RATE = 22050;

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Counts `name` and, with a sink, unmuted and at a volume above zero,
    // plays it. Unknown names are counted too (and heard as nothing).
    void Play(std::string_view name, float gain = 1.0f);

    void SetSink(AudioSink* sink) { sink_ = sink; }
    bool hasSink() const { return sink_ != nullptr; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }

    const std::map<std::string, int, std::less<>>& played() const { return played_; }
    int PlayedCount(std::string_view name) const;
    const SoundClip* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, SoundClip, std::less<>> clips_;
    std::map<std::string, int, std::less<>> played_;
    AudioSink* sink_ = nullptr;
    float volume_ = 1.0f;
    bool muted_ = false;
};

// The names the game plays.
namespace Sound {
inline constexpr std::string_view Dig = "dig";
inline constexpr std::string_view Place = "place";
inline constexpr std::string_view Footstep = "footstep";
inline constexpr std::string_view Jump = "jump";
inline constexpr std::string_view Splash = "splash";
inline constexpr std::string_view BattleRay = "battle_ray";
inline constexpr std::string_view Hit = "hit";
inline constexpr std::string_view Defeated = "defeated";
inline constexpr std::string_view BallThrow = "ball_throw";
inline constexpr std::string_view BallPickup = "ball_pickup";
inline constexpr std::string_view LevelUp = "level_up";
inline constexpr std::string_view Evolution = "evolution";
inline constexpr std::string_view UiClick = "ui_click";
inline constexpr std::string_view AdShown = "ad_shown";
}  // namespace Sound
