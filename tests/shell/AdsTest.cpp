/*
 * Drives the Ads service through its whole cycle: confirm, initialise with a key, cache, show,
 * then close or run out, with the result going to a listener. The fixture loads a scene holding
 * just the service, and f.Seconds moves the clock past the service's own durations, which the
 * tests read from its fields rather than repeat. Later tests cover what an ad shares with the
 * game, namely the pointer and clicks on the UI below. The last two check the overlay's label and
 * layout functions without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "ShellFixture.h"
#include "ui/Ads.h"
#include "ui/AdsOverlay.h"
#include "ui/UiButton.h"
#include "ui/UiRect.h"
#include "ui/UiScale.h"

namespace {

// The types are bit flags, so one int can name several. This set is the 131 in the log line
// checked below.
constexpr int ALL = AdType::INTERSTITIAL | AdType::SKIPPABLE_VIDEO | AdType::REWARDED_VIDEO;

// The service on an object of its own, confirmed, initialised and caching
// automatically, the way the game brings it up.
class AdsTest : public testing::Test {
protected:
    // The scene builder fills in ads, so the pointer is valid only once LoadScene has run it.
    void SetUp() override {
        f.engine.RegisterScene("Plain", [this](Scene& scene) {
            ads = &scene.CreateObject("Ads").AddComponent<Ads>();
        });
        f.engine.LoadScene("Plain");
    }
    // Confirm comes first, because Initialize leaves out skippable videos that are not yet
    // confirmed. The wait runs just past cacheSeconds, so the requested types are loaded on
    // return.
    void BringUp(int types = ALL) {
        ads->Confirm(AdType::SKIPPABLE_VIDEO);
        ads->Initialize("test-key-1234", types);
        ads->SetAutoCache(types, true);
        f.Seconds(ads->cacheSeconds + 0.1);
    }
    // Looks for the text anywhere within the lines the log's ring still holds, so callers can pass
    // a fragment.
    bool Logged(const std::string& text) const {
        const auto& ring = f.engine.log.ring();
        return std::any_of(ring.begin(), ring.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    ShellFixture f;
    Ads* ads = nullptr;
};

TEST_F(AdsTest, ShowsNothingUntilInitialisedWithAKey) {
    EXPECT_FALSE(ads->Show(ALL));
    ads->SetAutoCache(ALL, true);
    ads->Initialize("", ALL);
    f.Seconds(2);
    EXPECT_FALSE(ads->initialized());
    EXPECT_FALSE(ads->Show(ALL));
    // Both refused calls count: the one before Initialize and the one after the empty key was
    // turned down.
    EXPECT_EQ(ads->counts().failedShows, 2);
    EXPECT_TRUE(Logged("ads: show(131): not initialised"));
    EXPECT_TRUE(Logged("without an application key"));
}

TEST_F(AdsTest, CachingTakesRealTimeEvenWhilePaused) {
    // At this scale game time all but stands still, so caching timed by it would not finish here.
    // The two waits add up to 0.8 + 0.4 = 1.2 times cacheSeconds: not loaded after the first,
    // loaded after the second.
    f.engine.time.timeScale = 0.0001;
    ads->Initialize("k", AdType::INTERSTITIAL);
    ads->SetAutoCache(AdType::INTERSTITIAL, true);
    f.Seconds(ads->cacheSeconds * 0.8);
    EXPECT_FALSE(ads->IsLoaded(AdType::INTERSTITIAL));
    EXPECT_FALSE(ads->Show(AdType::INTERSTITIAL));
    f.Seconds(ads->cacheSeconds * 0.4);
    EXPECT_TRUE(ads->IsLoaded(AdType::INTERSTITIAL));
    EXPECT_TRUE(Logged("ads: cached interstitial"));
}

TEST_F(AdsTest, WithoutAutomaticCachingOnlyAnExplicitCacheFetches) {
    ads->Initialize("k", AdType::REWARDED_VIDEO);
    f.Seconds(2);
    EXPECT_FALSE(ads->IsLoaded(AdType::REWARDED_VIDEO));
    ads->Cache(AdType::REWARDED_VIDEO);
    f.Seconds(ads->cacheSeconds + 0.1);
    ASSERT_TRUE(ads->Show(AdType::REWARDED_VIDEO));
    f.Seconds(ads->videoSeconds + 0.1);
    // Leaves time for an unwanted refetch to show itself once the video has ended.
    f.Seconds(2);
    EXPECT_FALSE(ads->IsLoaded(AdType::REWARDED_VIDEO)) << "shown ads are not fetched again";
}

TEST_F(AdsTest, SkippableVideosNeedConfirmingBeforeInitialising) {
    ads->Initialize("k", AdType::SKIPPABLE_VIDEO | AdType::REWARDED_VIDEO);
    EXPECT_EQ(ads->initializedTypes(), AdType::REWARDED_VIDEO);
    ads->Confirm(AdType::SKIPPABLE_VIDEO);
    // A second Initialize adds to the types already running: the rewarded type from the first call
    // must still be there.
    ads->Initialize("k", AdType::SKIPPABLE_VIDEO);
    EXPECT_EQ(ads->initializedTypes(), AdType::SKIPPABLE_VIDEO | AdType::REWARDED_VIDEO);
}

TEST_F(AdsTest, AMixedShowTakesTheFirstCachedTypeAndRefetchesIt) {
    BringUp();
    // Raised only after BringUp, so the first fetches are quick while a refetch outlasts the loop.
    // Otherwise the interstitial could be loaded again and be picked twice.
    ads->cacheSeconds = 5;  // longer than a skip takes
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ads->Show(ALL)) << i;
        shown.push_back(*ads->shownType());
        // A skippable video refuses Close until skipAfterSeconds have passed; a type that can
        // close at once skips the wait.
        if (!ads->CanClose()) f.Seconds(ads->skipAfterSeconds + 0.1);
        ASSERT_TRUE(ads->Close()) << i;
    }
    // Each shown type is being fetched again, so the next show falls back.
    EXPECT_EQ(shown, (std::vector<int>{AdType::INTERSTITIAL, AdType::SKIPPABLE_VIDEO,
                                       AdType::REWARDED_VIDEO}));
    // All three types are still being fetched, so nothing is left to show.
    EXPECT_FALSE(ads->Show(ALL));
    f.Seconds(ads->cacheSeconds + 0.1);
    ASSERT_TRUE(ads->Show(ALL));
    EXPECT_EQ(*ads->shownType(), AdType::INTERSTITIAL);
}

TEST_F(AdsTest, BannersAreNotOffered) {
    // The banner bit is dropped from the request while the other types still initialise.
    BringUp(ALL | AdType::BANNER_BOTTOM);
    EXPECT_EQ(ads->initializedTypes(), ALL);
    EXPECT_FALSE(ads->Show(AdType::BANNER_BOTTOM));
    EXPECT_FALSE(ads->showing());
}

struct WatchCase {
    const char* name;
    // The 4.8 case needs videoSeconds to be longer than that; with a shorter video the ad would be
    // over and Close would fail.
    double closeAfter;  // real seconds; < 0: never closed
    bool finished;
};

TEST_F(AdsTest, ARewardedVideoCountsAsWatchedOnlyToItsEnd) {
    const WatchCase cases[] = {
        {"watched through", -1, true},
        {"closed at once", 0, false},
        {"closed a moment before the end", 4.8, false},
    };
    BringUp();
    for (const WatchCase& c : cases) {
        // The previous round used up the cached video, so automatic caching needs this time to
        // fetch another.
        f.Seconds(ads->cacheSeconds + 0.1);
        std::optional<AdResult> result;
        int calls = 0;
        ASSERT_TRUE(ads->Show(AdType::REWARDED_VIDEO, [&](const AdResult& r) {
            result = r;
            ++calls;
        })) << c.name;
        if (c.closeAfter >= 0) {
            f.Seconds(c.closeAfter);
            EXPECT_TRUE(ads->Close()) << c.name;
        }
        // Runs past the video's end even after an early close, so a second call of the listener
        // would be counted.
        f.Seconds(ads->videoSeconds + 0.5);
        EXPECT_FALSE(ads->showing()) << c.name;
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(result->type, AdType::REWARDED_VIDEO);
        EXPECT_EQ(result->finished, c.finished) << c.name;
    }
    EXPECT_EQ(ads->counts().rewardedFinished, 1);
    EXPECT_EQ(ads->counts().closedEarly, 2);
    EXPECT_TRUE(Logged("ads: rewarded video watched to the end"));
}

TEST_F(AdsTest, ASkippableVideoCannotBeSkippedAtFirst) {
    BringUp(AdType::SKIPPABLE_VIDEO);
    ASSERT_TRUE(ads->Show(AdType::SKIPPABLE_VIDEO));
    // Half the delay, then 0.6 of it, makes 1.1 times skipAfterSeconds: the first attempts fail
    // and the later click closes the ad.
    f.Seconds(ads->skipAfterSeconds * 0.5);
    EXPECT_FALSE(ads->Close());
    f.Click(Ads::CLOSE_BUTTON_NAME);
    EXPECT_TRUE(ads->showing());
    f.Seconds(ads->skipAfterSeconds * 0.6);
    f.Click(Ads::CLOSE_BUTTON_NAME);
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(ads->lastResult()->finished);
}

TEST_F(AdsTest, OneAdAtATime) {
    BringUp();
    ASSERT_TRUE(ads->Show(AdType::INTERSTITIAL));
    // The rewarded video is cached too, so the refusal comes from the ad already on screen.
    EXPECT_FALSE(ads->Show(AdType::REWARDED_VIDEO));
    EXPECT_EQ(*ads->shownType(), AdType::INTERSTITIAL);
}

TEST_F(AdsTest, TheAdFreesThePointerAndHandsBackWhatTheGameWantsLast) {
    BringUp();
    Input& input = f.engine.input;
    input.cursorVisible = false;
    input.cursorLocked = true;
    ASSERT_TRUE(ads->Show(AdType::INTERSTITIAL));
    f.Frame();
    EXPECT_TRUE(input.cursorVisible);
    EXPECT_FALSE(input.cursorLocked);
    // Something in the game frees the pointer meanwhile (a pause).
    input.cursorVisible = true;
    input.cursorLocked = false;
    f.Frame();
    // The last pointer state the game sets during the ad is what it gets back, not the state from
    // before Show.
    input.cursorVisible = false;  // and hides it again (the resume)
    input.cursorLocked = true;
    f.Seconds(ads->interstitialSeconds + 0.1);
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(input.cursorVisible);
    EXPECT_TRUE(input.cursorLocked);
}

TEST_F(AdsTest, TheCloseButtonTakesAClickAndTheUiBelowGetsNone) {
    // A retained-UI button in the middle of the screen, under the ad.
    GameObject& o = f.engine.scene().CreateObject("Under");
    o.AddComponent<UiRect>().size = {400, 300};
    UiButton& under = o.AddComponent<UiButton>();
    BringUp();
    const glm::vec2 centre(640, 360);
    ASSERT_TRUE(ads->Show(AdType::INTERSTITIAL));
    f.Frame();
    // The point lies on the button below. The ad must swallow the click without closing, since
    // only its own close button does that.
    f.MouseClick(centre);
    EXPECT_EQ(under.pressCount(), 0);
    EXPECT_TRUE(ads->showing());
    // The layout is worked out for 1280 by 720, the screen whose middle is the point used above.
    f.MouseClick(LayoutAdOverlay({1280, 720}).closeButton.center());
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(ads->lastResult()->finished);
    f.Frame();
    f.MouseClick(centre);
    EXPECT_EQ(under.pressCount(), 1);
}

TEST_F(AdsTest, TheServiceGoingAwayEndsTheAdWithoutItsListener) {
    BringUp();
    bool called = false;
    ASSERT_TRUE(ads->Show(AdType::REWARDED_VIDEO, [&](const AdResult&) { called = true; }));
    f.engine.input.cursorVisible = false;
    // Deactivating the object ends the ad without a result, so a listener cannot be called while
    // its owner may be going away too.
    ads->gameObject().SetActive(false);
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(called);
    EXPECT_FALSE(f.engine.input.cursorVisible) << "the pointer goes back to the game";
}

// The remaining wait is rounded up to whole seconds: 1.2 gives "Skip in 2". Once closing is
// allowed the number goes, even with -0.5 left.
TEST(AdOverlay, CloseLabelsSayWhatClosingDoes) {
    struct Case {
        AdOverlayView view;
        const char* label;
    } cases[] = {
        {{AdType::INTERSTITIAL, 0.5f, 1, true, 0}, "Close"},
        {{AdType::SKIPPABLE_VIDEO, 0.1f, 4.5, false, 1.2}, "Skip in 2"},
        {{AdType::SKIPPABLE_VIDEO, 0.5f, 2.5, true, -0.5}, "Skip"},
        {{AdType::REWARDED_VIDEO, 0.5f, 2.5, true, 0}, "Close (no reward)"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdCloseLabel(c.view), c.label);
}

TEST(AdOverlay, TheCloseButtonStaysOnScreenAtAnySize) {
    for (glm::vec2 screen :
         {glm::vec2(480, 270), glm::vec2(270, 480), glm::vec2(1280, 720), glm::vec2(3840, 2160)}) {
        GuiRect b = LayoutAdOverlay(screen).closeButton;
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.max().x, screen.x);
        // The button's lower edge stays in the upper half of the screen.
        EXPECT_LE(b.max().y, screen.y / 2);
        // Dividing by the UI scale turns pixels back into unscaled units, so 48 is the same demand
        // on every screen.
        EXPECT_GE(b.height / UiScale::For(screen, 1), 48) << "thumb-sized";
    }
}

}  // namespace
