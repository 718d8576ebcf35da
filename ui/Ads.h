#pragma once
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"

class Scene;

// Ad-type bits, combined with |.
namespace AdType {
inline constexpr int INTERSTITIAL = 1;
inline constexpr int SKIPPABLE_VIDEO = 2;
inline constexpr int BANNER = 4;
inline constexpr int BANNER_BOTTOM = 8;
inline constexpr int BANNER_TOP = 16;
inline constexpr int REWARDED_VIDEO = 128;
}  // namespace AdType

// How a shown ad ended.
struct AdResult {
    int type = 0;           // the one type that was shown
    bool finished = false;  // watched to its end rather than closed early
    double watchedSeconds = 0;
};

// The advertising service as the game sees it. This build has no network:
// an "ad" is a full-screen panel over everything for a few seconds of real
// time, with a close (or skip) button; it caches by waiting a moment. While
// one shows the game is held: its time stands still, its input is dropped. Every
// call goes to the debug log as "ads: ...". Sits on a scene object that
// survives scene loads; find it with Ads::Find.
class Ads : public Component {
public:
    // Scene data: lengths in real seconds, so a paused game still sees them end.
    double interstitialSeconds = 3;
    double videoSeconds = 5;      // skippable and rewarded videos
    double skipAfterSeconds = 2;  // a skippable video cannot be skipped before
    double cacheSeconds = 1;      // time to fetch one ad

    using Listener = std::function<void(const AdResult&)>;

    static Ads* Find(const Scene& scene);

    // Skippable videos are offered only once confirmed, before Initialize.
    void Confirm(int adTypes);
    // Without a key the service stays off and every Show fails.
    void Initialize(const std::string& appKey, int adTypes);
    // With automatic caching an ad is fetched on initialising and after each show.
    void SetAutoCache(int adTypes, bool on);
    void Cache(int adTypes);
    bool IsLoaded(int adTypes) const;
    // Shows one cached ad of the given types (interstitial first, then
    // skippable, then rewarded video). False when nothing could be shown:
    // not initialised, nothing cached, or an ad already on screen.
    // `onClosed` runs once when the ad goes away; capture Refs in it.
    bool Show(int adTypes, Listener onClosed = {});
    // The close / skip button. False when nothing is shown or a skippable
    // video cannot be skipped yet.
    bool Close();
    bool CanClose() const;

    bool initialized() const { return initialized_ != 0; }
    int initializedTypes() const { return initialized_; }
    const std::string& appKey() const { return appKey_; }
    bool showing() const { return current_.has_value(); }
    std::optional<int> shownType() const;
    double shownSeconds() const { return current_ ? current_->elapsed : 0; }
    double ShownDuration() const;
    const std::optional<AdResult>& lastResult() const { return last_; }

    // Figures for tests and the report.
    struct Counts {
        int interstitial = 0, skippableVideo = 0, rewardedVideo = 0;  // shown
        int finished = 0, closedEarly = 0;
        int rewardedFinished = 0;
        int failedShows = 0;
    };
    const Counts& counts() const { return counts_; }
    // The latest calls in order, as logged without the "ads: " prefix.
    const std::deque<std::string>& calls() const { return calls_; }

    // The close button's name for input scripts ("click AdClose").
    static constexpr const char* CLOSE_BUTTON_NAME = "AdClose";

    void Update() override;
    void OnGUI() override;
    void OnDisable() override;

private:
    struct Slot {
        explicit Slot(int t) : type(t) {}
        int type;
        bool autoCache = false;
        bool loaded = false;
        std::optional<double> caching;  // real seconds left until loaded
    };
    struct Shown {
        int type;
        double elapsed = 0;
        Listener onClosed;
    };

    Slot* SlotFor(int type);
    const Slot* SlotFor(int type) const;
    void StartCaching(Slot& slot);
    void Record(const std::string& call);
    void NoteGamePointer();
    void HoldPointer();
    void Finish(bool finished, bool log = true);

    std::array<Slot, 3> slots_{Slot{AdType::INTERSTITIAL}, Slot{AdType::SKIPPABLE_VIDEO},
                               Slot{AdType::REWARDED_VIDEO}};
    int confirmed_ = 0;
    int initialized_ = 0;  // types
    std::string appKey_;
    std::optional<Shown> current_;
    std::optional<AdResult> last_;
    bool closeClicked_ = false;
    // The pointer the game wants back once the ad is gone.
    bool wantVisible_ = true, wantLocked_ = false;
    Counts counts_;
    std::deque<std::string> calls_;
};

// Names of single types for logs and the report: "interstitial", ...
const char* AdTypeName(int type);
