/*
 * Turns saved companion levels and unlock keys into the bag's buttons, and button presses into a
 * fielded companion or a reward. Start fills in missing levels and sets the first pictures; Update
 * then repaints the panels and the list from saved keys and session state while they are shown, so
 * a handler only changes that state. Presses arrive as text in OnMessage, which picks the handler.
 * OnKind places a companion, while the reward handlers hand ShowVideo a function to run later.
 * Closing anything ends in GiveBackPointer, which restores mouse look once nothing of the bag is
 * open.
 */
#include "creatures/Bag.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/InventoryGUI.h"
#include "character/MapRayIntersection.h"
#include "creatures/BattleRay.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/SavedGameKey.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"
#include "world/Map.h"

using namespace creature;

namespace {
// Index of the one kind with three forms: base up to level 2, middle from 3 to 5, final from 6.
// The other kinds go straight to their evolved form at level 3.
constexpr int FLARNET = 1;

// A kind without an unlock key can't be locked; the others are locked while their key reads 0.
bool Locked(const SavedKeys& keys, const CompanionKind& kind) {
    return !kind.unlockKey.empty() && ReadSavedKey(keys, kind.unlockKey) == 0;
}
void SetText(GameObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<UiText>() : nullptr) t->text = text;
}
}  // namespace

std::string Bag::OutText(std::string_view tag) { return std::string(tag) + " is out!"; }

std::string Bag::LevelText(int level) { return "Level " + std::to_string(level); }

// The first kind has none before it, so the index 0 test also keeps index - 1 inside the table.
// For a locked index 2 the text names the tag of index 1.
std::string Bag::WatchText(int index, bool locked) {
    const std::string tag(COMPANION_KINDS[size_t(index)].tag);
    if (!locked || index == 0) return tag + ": watch video";
    return tag + ": watch a video\nor " + std::string(COMPANION_KINDS[size_t(index) - 1].tag) +
           " to level 3";
}

int Bag::Level(int index) const {
    return ReadSavedKey(engine().keys, COMPANION_KINDS[size_t(index)].levelKey);
}

void Bag::Start() {
    Show(vexballs_rewarded.get(), false);
    Show(energy_rewarded.get(), false);
    // Deaths don't carry over: each Start makes all kinds alive again.
    game().alive.fill(true);
    map = scene().FindObjectOfType<Map>();
    Show(kindList.get(), false);

    SavedKeys& keys = engine().keys;
    // Must come before the button setup and the unlock checks, which count levels from 1.
    for (const CompanionKind& kind : COMPANION_KINDS)
        if (ReadSavedKey(keys, kind.levelKey) == 0) keys.SetInt(kind.levelKey, 1);

    // Evolved pictures must be hidden here for levels that haven't earned them, because
    // RefreshList takes a shown one as settled and skips that kind.
    for (int i = 0; i < 7; ++i) {
        const int level = Level(i);
        if (i != FLARNET) {
            if (level <= 2) {
                Show(button_evolve[size_t(i)].get(), false);
                Show(button_base[size_t(i)].get(), true);
            }
        } else if (level <= 2) {
            Show(button_evolve[size_t(i)].get(), false);
            Show(button_evolve_flarnox.get(), false);
            Show(button_base[size_t(i)].get(), true);
        } else if (level <= 5) {
            Show(button_evolve[size_t(i)].get(), false);
            Show(button_base[size_t(i)].get(), false);
            Show(button_evolve_flarnox.get(), true);
        }
    }

    // A panel without these components leaves the pointers null, and RefreshPanels tests for that.
    if (panel_balls) {
        im_panel_balls = panel_balls->GetComponent<UiImage>();
        anim_button_balls = panel_balls->GetComponent<Animator>();
    }
    if (panel_energy) {
        im_panel_energy = panel_energy->GetComponent<UiImage>();
        anim_button_energy = panel_energy->GetComponent<Animator>();
    }
    // The same green with alpha 0 and alpha 1, so a panel's tint is switched by opacity alone.
    color_alpha = {0.117f, 1.0f, 0.0f, 0.0f};
    color_green = {0.117f, 1.0f, 0.0f, 1.0f};

    // A level above 1 proves the kind was already in use, so its unlock key is set to match.
    for (const CompanionKind& kind : COMPANION_KINDS)
        if (!kind.unlockKey.empty() && ReadSavedKey(keys, kind.levelKey) > 1)
            keys.SetInt(kind.unlockKey, 1);
    UnlockChain();
}

// Level 3 of one kind unlocks the next: index 1 at level 3 sets the key of index 2. Keys are only
// ever set here, so repeated calls do no harm and an unlock bought with a video stays.
void Bag::UnlockChain() {
    SavedKeys& keys = engine().keys;
    for (size_t i = 1; i < COMPANION_KINDS.size(); ++i)
        if (ReadSavedKey(keys, COMPANION_KINDS[i - 1].levelKey) > 2)
            keys.SetInt(COMPANION_KINDS[i].unlockKey, 1);
}

void Bag::Update() {
    const float dt = FrameSeconds(engine());
    TickMessage(text_message.get(), messageTimeLeft, dt);
    // The inventory window takes the screen's top on small screens: the line is stale by then.
    if (const auto* inventory = scene().FindObjectOfType<InventoryGUI>();
        inventory && inventory->show)
        Show(text_message.get(), false);
    // B opens and closes the kind list, so a locked pointer can reach it.
    if (!engine().time.IsPaused() && engine().input.GetKeyDown(Key::B)) {
        if (Shown(kindList.get()))
            OnClose_Bag();
        else if (Shown(bagPanel.get()))
            OnBag();
    }
    // The pulse timer advances by a third of a second per refresh, not by dt, so about three
    // refreshes make one pulse. Both timers stand still while the balls panel is hidden.
    if (Shown(panel_balls.get()) && panelRefresh_.Due(PANEL_SECONDS, dt))
        RefreshPanels(pulse_.Due(PULSE_SECONDS, PANEL_SECONDS));
    if (Shown(kindList.get())) RefreshList();
}

void Bag::RefreshPanels(bool pulse) {
    const int n = game().energy_left;
    // With n = 3, pips 0 to 2 are lit and 3 and 4 are dark. A count outside 0 to 5 leaves the pips
    // as they were.
    if (n >= 0 && n <= 5)
        for (int i = 0; i < 5; ++i) Show(energyPips[size_t(i)].get(), i < n);
    SetText(text_balls.get(), std::to_string(game().balls_count));
    Show(energyPlus.get(), n < BattleRay::MAX_ENERGY);  // no offer of what is already full

    // The tint follows the count at every refresh, but the animator is told only on a pulse.
    auto panel = [&](bool low, UiImage* image, Animator* anim) {
        if (image) image->color = low ? color_green : color_alpha;
        if (pulse && anim) anim->SetInteger("Button", low ? 1 : 0);
    };
    panel(game().balls_count <= 2, im_panel_balls, anim_button_balls);
    panel(n <= 1, im_panel_energy, anim_button_energy);
}

// Runs in order: pictures, unlocks, offers, level labels, then the offers of locked kinds. It is
// called every frame while the list is open, so a reward shows up without further signalling.
void Bag::RefreshList() {
    SavedKeys& keys = engine().keys;
    for (int i = 0; i < 7; ++i) {
        GameObject* evolvedButton = button_evolve[size_t(i)].get();
        const int level = Level(i);
        // The last form is showing, so there is no later picture to move to.
        if (evolvedButton && Shown(evolvedButton)) continue;
        if (i != FLARNET) {
            if (level > 2) {
                Show(evolvedButton, true);
                Show(button_base[size_t(i)].get(), false);
            }
        } else if (level > 5) {
            Show(evolvedButton, true);
            Show(button_evolve_flarnox.get(), false);
            Show(button_base[size_t(i)].get(), false);
        } else if (level >= 3) {
            // The middle picture doesn't end the checks: at level 4 the final one is still hidden,
            // so the kind is looked at again until level 6.
            Show(button_evolve_flarnox.get(), true);
            Show(button_base[size_t(i)].get(), false);
        }
    }
    // Before the offers, so a kind unlocked by a new level gets the right label in this same pass.
    UnlockChain();
    for (int i = 0; i < 7; ++i) {
        const CompanionKind& kind = COMPANION_KINDS[size_t(i)];
        GameObject* watch = buttons_watch[size_t(i)].get();
        const bool alive = game().Alive(kind);
        // With no lock to open, this offer is for revival only and depends on the alive flag
        // alone.
        if (kind.unlockKey.empty()) {
            if (alive && Shown(watch))
                Show(watch, false);
            else if (!Shown(watch) && !alive)
                Show(watch, true);
            continue;
        }
        const bool unlocked = !Locked(keys, kind);
        if (watch)
            if (auto* button = watch->GetComponent<UiButton>())
                button->label = WatchText(i, !unlocked);
        // Locked kinds fall through both branches; the last loop handles them.
        if (alive && Shown(watch) && unlocked)
            Show(watch, false);
        else if (!Shown(watch) && !alive && unlocked)
            Show(watch, true);
    }
    for (int i = 0; i < 7; ++i) SetText(text_lvl[size_t(i)].get(), LevelText(Level(i)));
    // A locked kind usually still counts as alive, since Start marks all so, and the alive test
    // above would not bring up its offer.
    for (int i = 0; i < 7; ++i)
        if (Locked(keys, COMPANION_KINDS[size_t(i)])) Show(buttons_watch[size_t(i)].get(), true);
}

void Bag::OnBag() {
    // One panel at a time has the pointer: the inventory closes for the list.
    if (auto* inventory = scene().FindObjectOfType<InventoryGUI>()) inventory->show = false;
    Input& input = engine().input;
    input.cursorVisible = true;
    input.cursorLocked = false;
    Show(bagPanel.get(), false);
    Show(panel_balls.get(), false);
    Show(panel_energy.get(), false);
    Show(kindList.get(), true);
}

void Bag::OnClose_Bag() {
    Show(panel_balls.get(), true);
    Show(panel_energy.get(), true);
    Show(bagPanel.get(), true);
    Show(kindList.get(), false);
    // Must follow the hiding of the list, because WantsPointer checks whether it is shown.
    GiveBackPointer();
}

bool Bag::WantsPointer() const {
    return Shown(kindList.get()) || Shown(energy_rewarded.get()) || Shown(vexballs_rewarded.get());
}

void Bag::GiveBackPointer() {
    // The pointer was freed to reach the bag; with nothing of the bag left
    // open, and the game running, mouse look comes back.
    if (engine().time.IsPaused() || WantsPointer()) return;
    Input& input = engine().input;
    input.cursorVisible = false;
    input.cursorLocked = true;
}

// The reward receives the bag as an argument, looked up again when the video ends, so it must not
// capture the bag itself.
void Bag::ShowVideo(std::function<void(Bag&)> reward) {
    if (!showRewardedVideo) return reward(*this);
    // The bag may be gone with its scene by the time the video ends.
    showRewardedVideo([self = ref<Bag>(), reward = std::move(reward)] {
        if (Bag* bag = self.get()) reward(*bag);
    });
}

void Bag::CloseOffer(GameObject* offer) {
    Show(offer, false);
    GiveBackPointer();
}

void Bag::On_energy_button() {
    Show(energy_rewarded.get(), false);
    // Sets energy to full rather than adding, so points regained during the video make no
    // difference.
    ShowVideo([](Bag& bag) { bag.game().energy_left = BattleRay::MAX_ENERGY; });
}

void Bag::OnBallsGet() {
    Show(vexballs_rewarded.get(), false);
    ShowVideo([](Bag& bag) {
        int& balls = bag.game().balls_count;
        // Near the cap the gain shrinks: two below MAX_BALLS, only two are added. The new count is
        // saved at once, as BallThrower reads it back at its start.
        balls = std::min(balls + 5, SavedRange::MAX_BALLS);
        bag.engine().keys.SetInt(SavedKey::Balls, balls);
    });
}

// These level bounds must agree with those in RefreshList, or the picture pressed and the
// companion placed would differ.
const Template& Bag::TemplateFor(int index) const {
    const int level = Level(index);
    if (level < 3) return base[size_t(index)];
    if (index == FLARNET && level <= 5) return flarnet_evolve_flarnox;
    return evolved[size_t(index)];
}

// A new message replaces the current one and restarts its full time; Update counts it down.
void Bag::Tell(std::string_view message) {
    SetText(text_message.get(), std::string(message));
    Show(text_message.get(), true);
    messageTimeLeft = MESSAGE_SECONDS;
}

void Bag::OnKind(int index) {
    // The kind's offer covers its button while it is locked or dead; a
    // click lands on both, so the covered button gives way. The offer shows
    // a frame late, so the kind's own state decides.
    const CompanionKind& kind = COMPANION_KINDS[size_t(index)];
    if (Locked(engine().keys, kind) || !game().Alive(kind)) return;
    if (Shown(buttons_watch[size_t(index)].get())) return;
    const std::optional<Vector3i> c = GetCursor(false);
    if (!c) return Tell(NO_GROUND_MESSAGE);
    const Template& tpl = TemplateFor(index);
    // Checked before the recall below, so a kind with no template doesn't cost the player the
    // companion already out.
    if (!tpl.build) return;
    // A companion already out goes back into the bag for the new one; one
    // that cannot be placed leaves the one out where it is.
    if (GameObject* out = game().companion_object.get()) {
        if (CompanionAI* ai = out->GetComponent<CompanionAI>())
            ai->Recall();
        else
            return;
    }
    scene().Instantiate(tpl, scene().LocalCell(c->x, c->y, c->z) - glm::vec3(0.0f, 0.5f, 0.0f),
                        glm::quat(1, 0, 0, 0));
    // The list would hide the new companion at the crosshair.
    OnClose_Bag();
    Tell(OutText(kind.tag));
}

// What the video buys is settled at the press: a locked kind gets its unlock, an unlocked one its
// revival, even if its state changes while the video plays.
void Bag::OnWatchAds(int index) {
    const CompanionKind& kind = COMPANION_KINDS[size_t(index)];
    const bool locked = Locked(engine().keys, kind);
    ShowVideo([&kind, locked](Bag& bag) {
        if (locked)
            bag.engine().keys.SetInt(kind.unlockKey, 1);
        else
            bag.game().Alive(kind) = true;
    });
}

// Empty when there is no camera or map, or no block within REACH along the view.
std::optional<Vector3i> Bag::GetCursor(bool inside) const {
    const GameObject* camera = cameraTrans.get();
    if (!camera || !map) return std::nullopt;
    const Ray ray{camera->transform().position(), camera->transform().forward()};
    const std::optional<MapRayHit> hit = MapRayIntersection::Hit(*map, ray, REACH);
    if (!hit) return std::nullopt;
    return hit->Cell(inside);
}

// Returns true for a known operation even if it had no effect, and false for an unknown one. Names
// must match the buttons' text exactly, odd spellings included.
bool Bag::OnMessage(std::string_view op) {
    if (op == "OnBag") return OnBag(), true;
    if (op == "OnClose_Bag") return OnClose_Bag(), true;
    if (op == "energy_rewardedq") {
        // At full energy the offer stays closed, as a refill would give nothing.
        if (game().energy_left < BattleRay::MAX_ENERGY) Show(energy_rewarded.get(), true);
        return true;
    }
    if (op == "energy_rewarded_clse") return CloseOffer(energy_rewarded.get()), true;
    if (op == "On_energy_button") return On_energy_button(), true;
    if (op == "veexballs_rewarded") return Show(vexballs_rewarded.get(), true), true;
    if (op == "vexballs_close_rewarded") return CloseOffer(vexballs_rewarded.get()), true;
    if (op == "OnBallsGet") return OnBallsGet(), true;
    for (const CompanionKind& kind : COMPANION_KINDS) {
        if (op == "On_" + std::string(kind.tag)) return OnKind(kind.index), true;
        if (op == "On_watch_Ads_" + std::string(kind.tag)) return OnWatchAds(kind.index), true;
    }
    return false;
}
