/*
 * Plays the part of an ad service with timers: caching an ad is a countdown, and a shown ad is a
 * clock with a close button. Initialize enables types, StartCaching fills their slots, and Show
 * uses up a loaded slot, holds the game's time and frees the pointer. Update then advances both
 * clocks until the ad is closed or runs out, and Finish gives time and pointer back before it
 * calls the listener. `current_` is set exactly while an ad is on screen, so there is one at a
 * time.
 */
#include "ui/Ads.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {
constexpr size_t CALLS_KEPT = 64;
// Initialize masks its types with this, so banner bits never reach `initialized_`.
constexpr int FULL_SCREEN_TYPES =
    AdType::INTERSTITIAL | AdType::SKIPPABLE_VIDEO | AdType::REWARDED_VIDEO;

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}
}  // namespace

const char* AdTypeName(int type) {
    switch (type) {
        case AdType::INTERSTITIAL:
            return "interstitial";
        case AdType::SKIPPABLE_VIDEO:
            return "skippable video";
        case AdType::BANNER:
            return "banner";
        case AdType::BANNER_BOTTOM:
            return "bottom banner";
        case AdType::BANNER_TOP:
            return "top banner";
        case AdType::REWARDED_VIDEO:
            return "rewarded video";
        default:
            return "unknown";
    }
}

Ads* Ads::Find(const Scene& scene) { return scene.FindObjectOfType<Ads>(); }

// Compares for equality, so it wants a single type, not a mask; null when no slot has that type.
Ads::Slot* Ads::SlotFor(int type) {
    for (Slot& s : slots_)
        if (s.type == type) return &s;
    return nullptr;
}

const Ads::Slot* Ads::SlotFor(int type) const {
    for (const Slot& s : slots_)
        if (s.type == type) return &s;
    return nullptr;
}

void Ads::Record(const std::string& call) {
    engine().log.Debug("ads: " + call);
    calls_.push_back(call);
    // One call is added at a time, so dropping one is enough to hold the limit.
    if (calls_.size() > CALLS_KEPT) calls_.pop_front();
}

// Skippable video has to be confirmed before Initialize; confirming later enables nothing until
// Initialize is called again.
void Ads::Confirm(int adTypes) {
    confirmed_ |= adTypes;
    Record("confirm(" + std::to_string(adTypes) + ")");
}

void Ads::Initialize(const std::string& appKey, int adTypes) {
    std::string call = "initialise(" + std::to_string(adTypes) + ")";
    if (appKey.empty()) {
        Record(call + " without an application key: ads stay off");
        return;
    }
    int types = adTypes & FULL_SCREEN_TYPES;
    if ((types & AdType::SKIPPABLE_VIDEO) && !(confirmed_ & AdType::SKIPPABLE_VIDEO)) {
        types &= ~AdType::SKIPPABLE_VIDEO;
        call += ", skippable video left out (not confirmed)";
    }
    if (adTypes & ~FULL_SCREEN_TYPES) call += ", banners are not offered";
    appKey_ = appKey;
    // Types add up over repeated calls; a later call takes none away.
    initialized_ |= types;
    // Only the key's end goes to the log.
    call += ", key ..." + (appKey.size() > 4 ? appKey.substr(appKey.size() - 4) : appKey);
    Record(call);
    for (Slot& s : slots_)
        if ((types & s.type) && s.autoCache) StartCaching(s);
}

void Ads::SetAutoCache(int adTypes, bool on) {
    Record("set automatic caching(" + std::to_string(adTypes) + ", " + (on ? "on" : "off") + ")");
    for (Slot& s : slots_) {
        if (!(adTypes & s.type)) continue;
        s.autoCache = on;
        // Before Initialize only the flag is stored, and Initialize starts the caching. Turning it
        // off leaves a running countdown alone.
        if (on && (initialized_ & s.type)) StartCaching(s);
    }
}

void Ads::Cache(int adTypes) {
    Record("cache(" + std::to_string(adTypes) + ")");
    for (Slot& s : slots_)
        if ((adTypes & s.type) && (initialized_ & s.type)) StartCaching(s);
}

void Ads::StartCaching(Slot& slot) {
    // A loaded slot stays as it is and a running countdown is not restarted, so callers may ask
    // repeatedly.
    if (slot.loaded || slot.caching) return;
    slot.caching = cacheSeconds;
    // With no wait set, the ad is ready within this call, without an Update in between.
    if (cacheSeconds <= 0) {
        slot.caching.reset();
        slot.loaded = true;
    }
}

bool Ads::IsLoaded(int adTypes) const {
    for (const Slot& s : slots_)
        if ((adTypes & s.type) && (initialized_ & s.type) && s.loaded) return true;
    return false;
}

// On false the listener is dropped uncalled; on true it is kept until the ad ends.
bool Ads::Show(int adTypes, Listener onClosed) {
    std::string call = "show(" + std::to_string(adTypes) + ")";
    auto fail = [&](const char* why) {
        ++counts_.failedShows;
        Record(call + ": " + why);
        return false;
    };
    if (!initialized()) return fail("not initialised");
    if (current_) return fail("an ad is already on screen");
    Slot* pick = nullptr;
    for (Slot& s : slots_)
        if ((adTypes & s.type) && (initialized_ & s.type) && s.loaded) {
            // The first loaded match in slot order wins when the mask names several types.
            pick = &s;
            break;
        }
    if (!pick) return fail(adTypes & FULL_SCREEN_TYPES ? "nothing cached" : "no such ad here");

    // Must be cleared before StartCaching, which does nothing for a loaded slot.
    pick->loaded = false;
    if (pick->autoCache) StartCaching(*pick);
    current_ = Shown{pick->type, 0, std::move(onClosed)};
    engine().time.held = true;  // the game waits under the ad
    closeClicked_ = false;
    if (pick->type == AdType::INTERSTITIAL) ++counts_.interstitial;
    if (pick->type == AdType::SKIPPABLE_VIDEO) ++counts_.skippableVideo;
    if (pick->type == AdType::REWARDED_VIDEO) ++counts_.rewardedVideo;
    const Input& input = engine().input;
    // Saved outright because NoteGamePointer skips a pointer that is already visible and unlocked,
    // which would leave the values of an earlier ad.
    wantVisible_ = input.cursorVisible;
    wantLocked_ = input.cursorLocked;
    HoldPointer();
    Record(call + ": " + AdTypeName(pick->type));
    engine().audio.Play(Sound::AdShown);
    return true;
}

std::optional<int> Ads::shownType() const {
    if (!current_) return std::nullopt;
    return current_->type;
}

double Ads::ShownDuration() const {
    if (!current_) return 0;
    return current_->type == AdType::INTERSTITIAL ? interstitialSeconds : videoSeconds;
}

bool Ads::CanClose() const {
    if (!current_) return false;
    // Just the skippable video makes the player wait; the other types can be closed at once, which
    // counts as not finished.
    return current_->type != AdType::SKIPPABLE_VIDEO || current_->elapsed >= skipAfterSeconds;
}

bool Ads::Close() {
    if (!CanClose()) return false;
    Finish(false);
    return true;
}

// The ad needs a free pointer for its button. A change the game makes
// meanwhile (pausing, resuming) is what it gets back afterwards.
void Ads::NoteGamePointer() {
    const Input& input = engine().input;
    // Visible and unlocked is what HoldPointer sets, so any other state came from the game.
    if (input.cursorVisible != true || input.cursorLocked != false) {
        wantVisible_ = input.cursorVisible;
        wantLocked_ = input.cursorLocked;
    }
}

void Ads::HoldPointer() {
    // Has to come before the two writes, which would wipe out the game's change.
    NoteGamePointer();
    engine().input.cursorVisible = true;
    engine().input.cursorLocked = false;
}

// Needs an ad on screen, as it reads `current_` unchecked.
void Ads::Finish(bool finished, bool log) {
    NoteGamePointer();
    // The ad is moved out and cleared first, so a listener that calls Show is not refused for this
    // one.
    Shown shown = std::move(*current_);
    current_.reset();
    engine().time.held = false;
    AdResult result{shown.type, finished, shown.elapsed};
    last_ = result;
    Input& input = engine().input;
    input.cursorVisible = wantVisible_;
    input.cursorLocked = wantLocked_;
    if (finished) {
        ++counts_.finished;
        if (shown.type == AdType::REWARDED_VIDEO) ++counts_.rewardedFinished;
    } else {
        ++counts_.closedEarly;
    }
    if (log)
        Record(std::string(AdTypeName(shown.type)) +
               (finished ? " watched to the end" : " closed after " + Seconds(shown.elapsed)));
    if (shown.onClosed) shown.onClosed(result);
}

void Ads::Update() {
    const double dt = engine().time.unscaledDeltaTime;
    for (Slot& s : slots_) {
        if (!s.caching) continue;
        *s.caching -= dt;
        // The rest of the frame is not carried over: 0.1 s left and a 0.25 s frame give -0.15, and
        // the slot is loaded.
        if (*s.caching > 0) continue;
        s.caching.reset();
        s.loaded = true;
        Record(std::string("cached ") + AdTypeName(s.type));
    }
    if (!current_) return;
    Input& input = engine().input;
    bool clicked = closeClicked_;
    // Cleared even when the ad can't close yet, so an early click is not saved up for later.
    closeClicked_ = false;
    if (CanClose())
        while (input.ClaimClick(CLOSE_BUTTON_NAME)) clicked = true;
    // After Close the listener may have left no ad or a new one, so the lines below must not run.
    if (clicked && Close()) return;
    current_->elapsed += dt;
    // The close button was handled first, so a click in the last frame still counts as closed
    // early.
    if (current_->elapsed >= ShownDuration()) {
        Finish(true);
        return;
    }
    HoldPointer();
}

void Ads::OnDisable() {
    if (!current_) return;
    // The service goes with its object: the ad ends without a word to its listener.
    Record(std::string(AdTypeName(current_->type)) + " dropped with the service");
    // Finish still restores time and pointer and counts the ad as closed early; its own log line
    // is off because the drop is already recorded.
    current_->onClosed = nullptr;
    Finish(false, false);
}
