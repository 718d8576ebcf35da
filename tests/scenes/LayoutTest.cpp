// Every screen of the game at phone and desktop sizes, in both orientations,
// with and without the touch controls: everything lies inside the window,
// no two things a finger can press overlap, every text fits its box, and the
// touch pads cover nothing of the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "character/InventoryGUI.h"
#include "character/QuickBar.h"
#include "creatures/Bag.h"
#include "creatures/GameSession.h"
#include "engine/Engine.h"
#include "scenes/SceneData.h"
#include "shell/GameGUI.h"
#include "support/QuietConfig.h"
#include "ui/Ads.h"
#include "ui/AdsOverlay.h"
#include "ui/GuiContext.h"
#include "ui/TouchControls.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiScrollView.h"
#include "ui/UiText.h"
#include "world/BlockSet.h"

namespace {

// Applied in the lenient direction: two rects may share this much, and a rect may stick out of its
// limits by this much, before a check fails.
constexpr float SLACK = 0.5f;  // pixels of rounding

// One visible thing reduced to what the checks need, so that retained UI objects and
// immediate-mode parts can be compared in a single list. Collect fills the list and Check reads
// it.
struct Element {
    std::string name;
    GuiRect rect;
    bool pressable = false;
    bool panel = false;  // part of a panel over the game
    std::string text;    // empty: no text to fit
    float textScale = 1;
    std::optional<GuiRect> textBox;  // where the text must fit, when not `rect`
    // Serves as an identity: Check compares the address and does not follow it.
    const void* modal = nullptr;     // the modal panel it lies under, if any
};

// Rects that touch, or share a strip no wider than SLACK, do not count as overlapping. If a ends
// at x = 100, a b starting at 99.6 is clear because 99.6 is not below 99.5, while one starting at
// 99 overlaps if the y ranges do too.
bool Overlap(const GuiRect& a, const GuiRect& b) {
    return a.x < b.max().x - SLACK && b.x < a.max().x - SLACK && a.y < b.max().y - SLACK &&
           b.y < a.max().y - SLACK;
}

// Clamping the centre into the rect gives the rect's point closest to it, or the centre itself
// when it lies inside. For a circle of radius 50 at (0,0) and a rect whose near corner is (30,40),
// the distance is 50, not below 49.5, so they are clear although the circle's bounding square
// reaches into the rect.
bool CircleMeetsRect(const TouchControls::Circle& c, const GuiRect& r) {
    glm::vec2 nearest = glm::clamp(c.center, r.min(), r.max());
    return glm::distance(nearest, c.center) < c.radius - SLACK;
}

// The square round the circle, used for the window and safe-area limits; CircleMeetsRect does the
// finer test against other elements.
GuiRect Bounds(const TouchControls::Circle& c) {
    return {c.center.x - c.radius, c.center.y - c.radius, 2 * c.radius, 2 * c.radius};
}

// Climbs from the object itself through its parents, so the nearest modal image wins and a modal
// panel counts as lying under itself. Null means no modal panel is above it.
const void* ModalOver(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* image = t->gameObject().GetComponent<UiImage>(); image && image->modal)
            return &t->gameObject();
    return nullptr;
}

// The same climb as ModalOver, but a single panel image anywhere on the way is enough, the
// object's own included.
bool UnderPanel(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* image = t->gameObject().GetComponent<UiImage>(); image && image->panel)
            return true;
    return false;
}

// The values are positional and must follow the order of Element's fields. The text box stays
// empty and modal stays null, so text is measured against rect unless the caller sets them
// afterwards, as Collect does for retained UI.
Element Make(std::string name, GuiRect rect, bool pressable = false, bool panel = false,
             std::string text = {}, float textScale = 1) {
    return {std::move(name), rect, pressable, panel, std::move(text), textScale, std::nullopt};
}

// Names an element in failure messages. Pixels are cut to whole numbers, so a miss of less than a
// pixel may not show in them.
std::string Describe(const Element& e) {
    return e.name + " (" + std::to_string(int(e.rect.x)) + "," + std::to_string(int(e.rect.y)) +
           " " + std::to_string(int(e.rect.width)) + "x" + std::to_string(int(e.rect.height)) + ")";
}

// The game run headless once; the screen changes under it as a phone turns.
class Screens : public testing::Test {
protected:
    // One loaded game serves the whole suite, since 900 frames (15 seconds of game time) are spent
    // before the first check. Tests that use it therefore have to put back what they change, or
    // the next one starts from their state.
    static void SetUpTestSuite() {
        game_ = new Game();
        game_->engine.LoadScene("Game");
        game_->Frames(900);  // the world loads, the HUD shows, ads are cached
    }
    static void TearDownTestSuite() {
        delete game_;
        game_ = nullptr;
    }

    // An engine whose input comes from two queues: a test pushes keys into taps or object names
    // into clicks, and the next frame applies and empties them. The input lambda points at this
    // object, so it must not be moved.
    struct Game {
        Engine engine{QuietConfig(5)};
        HeadlessBackend backend;
        std::vector<Key> taps;
        std::vector<std::string> clicks;
        Game() {
            engine.SetBackend(&backend);
            engine.inputSource = [this](Input& in, int64_t) {
                // Releasing both keys before applying the queue keeps a tap down for one frame, so
                // that the same key can be tapped again later.
                for (Key k : {Key::E, Key::Escape}) in.SetKey(k, false);
                for (Key k : taps) in.SetKey(k, true);
                taps.clear();
                for (auto& c : clicks) in.Click(c);
                clicks.clear();
            };
            RegisterScenes(engine);
        }
        void Frames(int n) {
            for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
        }
        // Active or not.
        GameObject* Find(const std::string& name) {
            // An object already marked for destruction can still be in the list; skipping it keeps
            // a test from acting on a dying namesake. The first remaining match wins.
            for (auto& o : engine.scene().objects())
                if (!o->destroyPending() && o->name() == name) return o.get();
            return nullptr;
        }
    };

    // Everything drawn this frame, from the retained UI and the immediate-mode parts.
    static std::vector<Element> Collect(Engine& engine, bool touch) {
        // The order of this list matters: retained elements keep the scene's object order, which
        // Check relies on to find the topmost modal panel.
        std::vector<Element> out;
        for (auto& o : engine.scene().objects()) {
            if (o->destroyPending() || !o->activeInHierarchy()) continue;
            auto* rect = o->GetComponent<UiRect>();
            if (rect && rect->followWorld) continue;  // labels over creatures
            auto* button = o->GetComponent<UiButton>();
            auto* text = o->GetComponent<UiText>();
            auto* image = o->GetComponent<UiImage>();
            if (!button && !text && !image) continue;
            // An object may carry more than one of these components, so one of them stands for it:
            // the button first, then the text, then the image.
            Component& any = button ? static_cast<Component&>(*button)
                             : text ? static_cast<Component&>(*text)
                                    : static_cast<Component&>(*image);
            auto r = UiScreenRect(any);
            if (!r) continue;
            // Inside a scroll view only the clipped part can be seen or pressed, so that part
            // becomes the element's rect. A row 100 pixels high with 30 in view is checked for
            // overlap as 30 high.
            GuiRect visible = *r;
            if (auto clip = UiClipRect(any)) {
                visible = Intersect(*r, *clip);
                if (visible.width <= 0 || visible.height <= 0) continue;  // scrolled away
            }
            Element e = Make(o->name(), visible, button != nullptr, UnderPanel(*o));
            e.modal = ModalOver(*o);
            if (button && !button->label.empty()) e.text = button->label;
            // Text on the object itself replaces a button's label and brings its own scale.
            if (text) {
                e.text = text->text;
                e.textScale = text->scale;
            }
            e.textBox = *r;  // the text fits the whole box, scrolled into view or not
            out.push_back(e);
        }
        // The parts below are not found by the loop over UI components, so their rects are taken
        // from layout functions or, for the quick bar, from the slots it last drew.
        const GuiRect safe = Gui::SafeArea();
        const float scale = Gui::Scale();
        if (auto* inventory = engine.scene().FindObjectOfType<InventoryGUI>()) {
            if (inventory->show) {
                // Without a block set the window is laid out for 0 blocks.
                const BlockSet* set = inventory->blockSet.get();
                out.push_back(Make("Inventory window",
                                   InventoryGUI::WindowRect(safe, scale, set ? set->GetCount() : 0),
                                   true, true));
            } else if (!engine.time.IsPaused()) {
                out.push_back(Make("selected block", InventoryGUI::SlotRect(safe, scale)));
            }
        }
        if (auto* bar = engine.scene().FindObjectOfType<QuickBar>())
            for (size_t i = 0; i < bar->drawn().size(); ++i)
                out.push_back(Make("quick slot " + std::to_string(i + 1), bar->drawn()[i], true));
        if (auto* gui = engine.scene().FindObjectOfType<GameGUI>(); gui && gui->enabled())
            out.push_back(Make("crosshair",
                               GameGUI::CrosshairRect(Gui::ScreenSize(), glm::vec2(22 * scale))));
        // The names must begin with "ad " because Check uses that prefix to tell the ad's controls
        // from everything else. Just the close button is pressable; the other parts are checked
        // for position and, where they have text, for fit.
        if (Ads* ads = Ads::Find(engine.scene()); ads && ads->showing()) {
            AdOverlayLayout l = LayoutAdOverlay(Gui::ScreenSize(), safe, scale);
            AdOverlayView view{ads->shownType().value_or(0), 0, ads->ShownDuration(), false,
                               ads->skipAfterSeconds};
            out.push_back(Make("ad close", l.closeButton, true, true, AdCloseLabel(view)));
            out.push_back(Make("ad tag", l.tag, false, true, "Ad"));
            out.push_back(Make("ad title", l.title, false, true, "Advertisement", AD_TITLE_TEXT));
            out.push_back(Make("ad kind", l.kind, false, true, AdKindText(view), AD_KIND_TEXT));
            out.push_back(Make("ad countdown", l.countdown, false, true, AdCountdownText(view)));
            out.push_back(Make("ad footer", l.footer, false, true, AD_FOOTER, AD_FOOTER_TEXT));
            out.push_back(Make("ad bar", l.bar, false, true));
        }
        (void)touch;
        return out;
    }

    // Applies the layout rules to what is on screen now and advances no frames, so the caller must
    // run some after changing the screen or the input. A failed ASSERT in here leaves this
    // function alone; the calling test goes on.
    static void Check(Engine& engine, const std::string& what, bool touch) {
        SCOPED_TRACE(what);
        const glm::vec2 screen = Gui::ScreenSize();
        const GuiRect window{0, 0, screen.x, screen.y};
        std::vector<Element> all = Collect(engine, touch);
        ASSERT_FALSE(all.empty());
        Ads* ads = Ads::Find(engine.scene());
        const bool adUp = ads && ads->showing();
        bool panelUp = adUp;
        // An ad or a single visible panel element is enough to switch the finger checks from the
        // HUD to the panel.
        for (const Element& e : all) panelUp = panelUp || e.panel;

        // The font is drawn at a whole pixel size, never under the smallest.
        const float textPixels = Gui::TextSize("Mg").y;
        EXPECT_GE(textPixels, GuiContext::MIN_TEXT_PIXELS);
        EXPECT_EQ(textPixels, std::round(textPixels)) << "a pixel font scaled by a fraction";
        // The inventory window leaves the HUD in view.
        for (const Element& w : all) {
            if (w.name != "Inventory window") continue;
            for (const Element& e : all) {
                // The window is itself a panel element, so this line also keeps it from being
                // compared with itself. The crosshair and the selected block are allowed to lie
                // beneath it.
                if (e.panel || e.name == "crosshair" || e.name == "selected block") continue;
                EXPECT_FALSE(Overlap(w.rect, e.rect)) << "the inventory covers " << Describe(e);
            }
        }
        for (const Element& e : all) {
            EXPECT_GE(e.rect.x, -SLACK) << Describe(e) << " leaves the window";
            EXPECT_GE(e.rect.y, -SLACK) << Describe(e) << " leaves the window";
            EXPECT_LE(e.rect.max().x, window.max().x + SLACK)
                << Describe(e) << " leaves the window";
            EXPECT_LE(e.rect.max().y, window.max().y + SLACK)
                << Describe(e) << " leaves the window";
            if (!e.text.empty()) {
                const glm::vec2 size = Gui::TextSize(e.text, e.textScale);
                // A row half scrolled out of view has a small rect but its full textBox; measuring
                // against the rect would call its text too tall.
                const GuiRect box = e.textBox.value_or(e.rect);
                EXPECT_LE(size.x, box.width + SLACK)
                    << "\"" << e.text << "\" is wider than " << Describe(e);
                EXPECT_LE(size.y, box.height + SLACK)
                    << "\"" << e.text << "\" is taller than " << Describe(e);
            }
        }
        // What a finger can press now: a panel's own buttons while one is up
        // (the ad's alone while it shows), the HUD's otherwise.
        // A locked kind's picture lies under its video offer by design and
        // ignores presses meanwhile (the bag checks), so only the offer counts.
        auto underOffer = [&](const Element& e) {
            // A prefix test: "Button3" drops its first 6 letters and looks for "Watch3". Only when
            // that offer is visible too does the button stop counting as pressable.
            if (e.name.rfind("Button", 0) != 0) return false;
            const std::string watch = "Watch" + e.name.substr(6);
            for (const Element& o : all)
                if (o.name == watch) return true;
            return false;
        };
        // A modal panel over another (settings over pause) takes every press.
        // (the one drawn last, as objects draw in the order they were made).
        const void* modal = nullptr;
        // Later elements overwrite earlier ones, so with settings open over pause the settings
        // panel's address is the one left.
        for (const Element& e : all)
            if (e.modal) modal = e.modal;
        std::vector<Element> pressable;
        // With a panel up, HUD buttons drop out; with a modal panel up, buttons outside it drop
        // out as well. An ad narrows the list to its own names and lifts the modal condition,
        // because the ad's elements carry no modal address and would otherwise be dropped over an
        // open modal panel.
        for (const Element& e : all)
            if (e.pressable && (!panelUp || e.panel) && (!adUp || e.name.rfind("ad ", 0) == 0) &&
                (!modal || adUp || e.modal == modal) && !underOffer(e))
                pressable.push_back(e);
        std::vector<TouchControls::Circle> pads;
        // While an ad shows, pads stays empty, so the pad checks further down have nothing to
        // test.
        if (touch && !adUp) {
            auto* controls = engine.scene().FindObjectOfType<TouchControls>();
            if (controls && controls->gameObject().activeInHierarchy()) {
                // As drawn, in the player's size and hand.
                TouchControls::Layout l =
                    TouchControls::LayoutFor(Gui::SafeArea(), Gui::Scale(), controls->style);
                // With a panel shown, a pad counts only if PadShown says it remains; the stick is
                // left out altogether.
                for (size_t i = 0; i < l.pads.size(); ++i)
                    if (!engine.input.panelShown() ||
                        TouchControls::PadShown(engine.input, TouchControls::Pad(i)))
                        pads.push_back(l.pads[i]);
                if (!engine.input.panelShown()) pads.push_back(l.stick);
                for (size_t i = 0; i < pads.size(); ++i) {
                    const GuiRect b = Bounds(pads[i]);
                    EXPECT_GE(b.x, -SLACK);
                    EXPECT_GE(b.y, -SLACK);
                    EXPECT_LE(b.max().x, window.max().x + SLACK);
                    EXPECT_LE(b.max().y, window.max().y + SLACK);
                    // Dividing by the scale turns pixels back into layout units, so one minimum
                    // serves every screen size. The 0.01 absorbs floating-point error.
                    EXPECT_GE(2 * pads[i].radius / Gui::Scale(),
                              TouchControls::MIN_PAD_DIAMETER - 0.01f)
                        << "thumb-sized";
                    // Starting j below i compares each pair once and no pad with itself. Radii of
                    // 40 and 30 need centres at least 69.5 apart.
                    for (size_t j = 0; j < i; ++j)
                        EXPECT_GE(glm::distance(pads[i].center, pads[j].center),
                                  pads[i].radius + pads[j].radius - SLACK)
                            << "touch controls " << i << " and " << j << " overlap";
                }
            }
        }
        for (size_t i = 0; i < pressable.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(pressable[i].rect, pressable[j].rect))
                    << Describe(pressable[i]) << " overlaps " << Describe(pressable[j]);
        // The pads cover no HUD element, and no button of an open panel.
        for (const TouchControls::Circle& c : pads)
            for (const Element& e : all) {
                // Pictures and text of a panel may lie under a pad; its buttons may not.
                if (e.panel && !e.pressable) continue;
                EXPECT_FALSE(CircleMeetsRect(c, e.rect))
                    << "a touch control at " << int(c.center.x) << "," << int(c.center.y)
                    << " covers " << Describe(e);
            }
    }

    static Game* game_;
};
Screens::Game* Screens::game_ = nullptr;

struct Size {
    int w, h;
};
// Two sizes come both ways round, 1280x720 and 2400x1080; the smallest, 480x270, is tried in
// landscape alone.
const Size SIZES[] = {{480, 270}, {1280, 720}, {720, 1280}, {1080, 2400}, {2400, 1080}};

std::string Name(Size s, bool touch) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + (touch ? " touch" : "");
}

TEST_F(Screens, TheMenuFitsEveryScreen) {
    // A separate game is used, so the shared one stays in the Game scene for the other tests.
    Game menu;
    menu.engine.LoadScene("Menu");
    menu.Frames(2);
    for (Size s : SIZES) {
        menu.backend.SetScreen({s.w, s.h});
        menu.Frames(2);
        Check(menu.engine, "menu " + Name(s, false), false);
        menu.clicks.push_back("SettingsButton");
        menu.Frames(2);
        // Without this, a click that opened nothing would let the next check pass on the plain
        // menu.
        ASSERT_TRUE(menu.Find("SettingsPanel")->activeSelf());
        Check(menu.engine, "menu settings " + Name(s, false), false);
        // The panel has to be closed again, or the next size would check the menu with settings
        // still over it.
        menu.clicks.push_back("SettingsDone");
        menu.Frames(2);
    }
}

// Walks one round of screens for each of the 5 sizes, first without touch and then with it, 10
// rounds in all. The rounds share one game, so every screen opened has to be closed before the
// next step, and the asserts confirm that a click opened what the following check is named after.
TEST_F(Screens, EveryGameScreenFitsEveryScreenWithAndWithoutTouch) {
    Game& g = *game_;
    ASSERT_NE(g.Find("BagCanvas"), nullptr);
    ASSERT_TRUE(g.Find("BagCanvas")->activeSelf()) << "the HUD shows after loading";
    // The rating prompt gets a check of its own near the end of each round and is kept off until
    // then.
    if (GameObject* rate = g.Find("CanvasRate")) rate->SetActive(false);
    // Every HUD line at once, as they show in play.
    for (const char* name : {"TextEnergy", "TextKaptoballOut", "KaptoballReady"})
        if (GameObject* o = g.Find(name)) o->SetActive(true);
    // The bag's line, with its longest text, up on every screen until the
    // inventory opens (which drops it).
    Bag* bag = g.engine.scene().FindObjectOfType<Bag>();
    ASSERT_NE(bag, nullptr);
    auto showBagLine = [bag] {
        bag->text_message->GetComponent<UiText>()->text = std::string(Bag::NO_GROUND_MESSAGE);
        bag->text_message->SetActive(true);
        // A time this long keeps the message from running out during a round. The lambda is called
        // again for every size, since opening the inventory drops the line.
        bag->messageTimeLeft = 1e9f;
    };
    Ads* ads = Ads::Find(g.engine.scene());
    ASSERT_NE(ads, nullptr);

    for (bool touch : {false, true}) {
        g.engine.input.touchControlsShown = touch;
        for (Size s : SIZES) {
            const std::string at = Name(s, touch);
            g.backend.SetScreen({s.w, s.h});
            showBagLine();
            g.Frames(2);
            Check(g.engine, "HUD " + at, touch);

            g.clicks.push_back("Bag1");
            g.Frames(2);
            ASSERT_TRUE(g.Find("SpisokVexlings")->activeInHierarchy()) << at;
            Check(g.engine, "bag " + at, touch);
            // Scrolled to the end, the last rows show and still fit.
            g.Find("KindRows")->GetComponent<UiScrollView>()->scroll = 1e6f;
            g.Frames(2);
            Check(g.engine, "bag scrolled " + at, touch);
            g.clicks.push_back("CloseBag");
            g.Frames(2);

            GameSession::Of(g.engine.scene()).energy_left =
                1;  // the offer shows while energy is short
            // About a third of a second, giving the HUD time to show the offer before its button
            // is clicked.
            g.Frames(21);
            g.clicks.push_back("EnergyPlus");
            g.Frames(2);
            ASSERT_TRUE(g.Find("EnergyRewarded")->activeInHierarchy()) << at;
            Check(g.engine, "energy offer " + at, touch);
            g.clicks.push_back("EnergyRewardedClose");
            g.Frames(2);

            g.taps.push_back(Key::E);
            g.Frames(2);
            Check(g.engine, "inventory " + at, touch);
            // The second tap closes the inventory, so that the Escape further down meets the bare
            // HUD.
            g.taps.push_back(Key::E);
            g.Frames(2);

            g.taps.push_back(Key::Escape);
            g.Frames(2);
            ASSERT_TRUE(g.Find("PausePanel")->activeSelf()) << at;
            Check(g.engine, "pause " + at, touch);
            g.clicks.push_back("PauseSettingsButton");
            g.Frames(2);
            ASSERT_TRUE(g.Find("SettingsPanel")->activeSelf()) << at;
            Check(g.engine, "settings " + at, touch);
            g.Find("SettingsRows")->GetComponent<UiScrollView>()->scroll = 1e6f;
            g.Frames(2);
            Check(g.engine, "settings scrolled " + at, touch);
            // The panel object lives on between rounds, so its scroll is put back for the next
            // size's unscrolled check.
            g.Find("SettingsRows")->GetComponent<UiScrollView>()->scroll = 0;
            g.clicks.push_back("SettingsDone");
            g.Frames(2);
            g.clicks.push_back("ResumeButton");
            g.Frames(2);
            if (ads->showing()) {  // resuming may bring an ad of its own
                Check(g.engine, "ad on resume " + at, touch);
                // An ad left open would limit the following finger checks to its own elements.
                ads->Close();
                g.Frames(2);
            }

            g.Find("CanvasRate")->SetActive(true);
            g.Frames(2);
            Check(g.engine, "rating prompt " + at, touch);
            g.Find("CanvasRate")->SetActive(false);
            g.Frames(2);

            ASSERT_TRUE(ads->Show(AdType::REWARDED_VIDEO)) << at;
            g.Frames(2);
            Check(g.engine, "ad " + at, touch);
            ads->Close();
            // The next round's Show needs a video cached again. The wait turns cacheSeconds into
            // frames at 60 a second and adds 10 to spare: 2 seconds would give 130 frames.
            ads->Cache(AdType::REWARDED_VIDEO);
            g.Frames(int(ads->cacheSeconds * 60) + 10);
        }
    }
}

// The biggest pads the settings allow, in either hand, still keep clear of the HUD.
TEST_F(Screens, TheLargestTouchPadsInEitherHandFitEveryScreen) {
    Game& g = *game_;
    if (GameObject* rate = g.Find("CanvasRate")) rate->SetActive(false);
    auto* controls = g.engine.scene().FindObjectOfType<TouchControls>();
    ASSERT_NE(controls, nullptr);
    // The controls belong to the shared game, so their style is copied here and written back after
    // the loops.
    const TouchControls::Style kept = controls->style;
    g.engine.input.touchControlsShown = true;
    for (bool left : {false, true}) {
        // Check reads this style when it lays out the pads, so each hand is tested against the
        // same HUD on all 5 sizes.
        controls->style = {1.5f, 1.0f, left};
        for (Size s : SIZES) {
            g.backend.SetScreen({s.w, s.h});
            g.Frames(2);
            Check(g.engine, std::string(left ? "left-handed " : "large ") + Name(s, true), true);
        }
    }
    controls->style = kept;
    g.backend.SetScreen({1280, 720});
}

// A notch or rounded corners take part of the screen: the layouts keep out of it.
TEST_F(Screens, TheHudKeepsOutOfTheSafeAreaInsets) {
    Game& g = *game_;
    // The shared game must still be in the Game scene, or there would be no HUD to collect.
    ASSERT_EQ(g.engine.scene().name(), "Game");
    g.engine.input.touchControlsShown = true;
    g.backend.SetScreen({2400, 1080}, 1.0f, GuiInsets{120, 0, 80, 40});
    g.Frames(2);
    const GuiRect safe = Gui::SafeArea();
    EXPECT_EQ(safe.x, 120);
    for (const Element& e : Collect(g.engine, true)) {
        // The crosshair is placed from the full screen size and not from the safe area, so uneven
        // insets do not move it.
        if (e.name == "crosshair") continue;
        EXPECT_GE(e.rect.x, safe.x - SLACK) << Describe(e);
        EXPECT_LE(e.rect.max().x, safe.max().x + SLACK) << Describe(e);
        EXPECT_LE(e.rect.max().y, safe.max().y + SLACK) << Describe(e);
    }
    // No style is passed, so this checks the default layout: the stick against the left limit and
    // the first pad against the right.
    TouchControls::Layout l = TouchControls::LayoutFor(safe, Gui::Scale());
    EXPECT_GE(Bounds(l.stick).x, safe.x - SLACK);
    EXPECT_LE(Bounds(l.pads[0]).max().x, safe.max().x + SLACK);
    // Setting the screen without insets gives the shared game back a plain window.
    g.backend.SetScreen({1280, 720});
}

}  // namespace
