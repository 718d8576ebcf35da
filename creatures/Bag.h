#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "creatures/Every.h"
#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "world/Vector3i.h"

class Animator;
class Map;
class UiImage;

// The bag screen: fields a companion on the pointed block, shows energy and
// balls, and spends rewarded videos on unlocks, revivals, energy and balls.
// Per-kind arrays follow the companion order of COMPANION_KINDS (Zibbit,
// Flarnet, Leafro, Drizzop, Mirri, Gobbun, Wobbet). Its buttons send their
// operation names to this component's object.
class Bag : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr float REACH = 10;
    static constexpr float MESSAGE_SECONDS = 2.5f;
    // Why a kind button fielded nobody.
    static constexpr std::string_view NO_GROUND_MESSAGE =
        "Look at the ground nearby to place your Vexling.";
    // Who came out of the bag.
    static std::string OutText(std::string_view tag);
    // Intervals in game seconds.
    static constexpr float PANEL_SECONDS = 1.0f / 3;  // energy and balls panels refreshed
    static constexpr float PULSE_SECONDS = 1;         // low panels pulse

    // Scene data.
    Ref<GameObject> bagPanel;
    Ref<GameObject> kindList;
    Ref<GameObject> cameraTrans;
    Map* map = nullptr;
    std::array<Template, 7> base;                  // base-form templates
    std::array<Template, 7> evolved;               // evolved; Flarnet's final form
    Template flarnet_evolve_flarnox;               // Flarnet's middle form
    std::array<Ref<GameObject>, 7> text_lvl;       // objects with a UiText
    std::array<Ref<GameObject>, 7> buttons_watch;  // unlock / revive offers
    std::array<Ref<GameObject>, 7> button_base;    // base-picture kind buttons
    std::array<Ref<GameObject>, 7> button_evolve;  // evolved (Flarnet: final) pictures
    Ref<GameObject> button_evolve_flarnox;         // Flarnet's middle-form picture
    Ref<GameObject> text_balls;
    Ref<GameObject> text_message;  // a UiText: why nothing happened, or who came out
    float messageTimeLeft = 0;
    Ref<GameObject> panel_balls, panel_energy;
    glm::vec4 color_green{0.0f}, color_alpha{0.0f};
    UiImage* im_panel_balls = nullptr;
    UiImage* im_panel_energy = nullptr;
    Animator* anim_button_balls = nullptr;
    Animator* anim_button_energy = nullptr;
    std::array<Ref<GameObject>, 5> energyPips;
    Ref<GameObject> vexballs_rewarded;
    Ref<GameObject> energy_rewarded;
    // Scene data: the button that opens the energy offer, shown only while
    // a refill would give something.
    Ref<GameObject> energyPlus;
    // What a kind's level label says.
    static std::string LevelText(int level);
    // What a kind's video button says: how a locked kind unlocks (the kind
    // before it in the chain reaching level 3, or a video), else the revive offer.
    static std::string WatchText(int index, bool locked);
    // Shows a rewarded video; `watched` runs once it was watched to its end,
    // never when it could not be shown or was closed early.
    std::function<void(std::function<void()> watched)> showRewardedVideo;

    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view operation) override;

    void OnBag();
    void OnClose_Bag();
    void On_energy_button();
    void OnBallsGet();
    // On_<Kind> and On_watch_Ads_<Kind> by kind index.
    void OnKind(int index);
    void OnWatchAds(int index);

    std::optional<Vector3i> GetCursor(bool inside) const;
    // The kind list or an offer is open: the pointer must stay free for it.
    bool WantsPointer() const;
    // The template the kind's saved level calls for.
    const Template& TemplateFor(int index) const;
    int Level(int index) const;

private:
    void UnlockChain();
    void RefreshPanels(bool pulse);
    void RefreshList();
    // The reward comes when the video was watched (at once with no video to show).
    void ShowVideo(std::function<void(Bag&)> reward);
    void CloseOffer(GameObject* offer);
    void GiveBackPointer();
    void Tell(std::string_view message);

    creature::Every panelRefresh_, pulse_;
    GameSession::Link game_;
};
