/*
 * Builds the bag screen and the player's battle and ball messages out of plain scene objects, then
 * stores refs to them in the components that drive them. Buttons carry an operation name as text
 * together with the bag object, so control comes back to the bag by name. The bag's canvas starts
 * inactive and a small watcher on the bag object switches it on once loading has ended. The
 * player's messages hang from an object of their own and do not wait for that. Parts are created
 * back to front, since later siblings are drawn over earlier ones.
 */
#include "scenes/CreatureScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "creatures/Bag.h"
#include "creatures/BallThrower.h"
#include "creatures/BattleRay.h"
#include "creatures/BattleRayView.h"
#include "creatures/CompanionHpBar.h"
#include "creatures/FoeHpBar.h"
#include "creatures/GameState.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "generation/LoadState.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/UiBuild.h"
#include "ui/Ads.h"
#include "ui/InputWording.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiScrollView.h"
#include "ui/UiText.h"

namespace {

// Keeps the creature screens hidden behind the loading screen.
class ShowAfterLoad : public Component {
public:
    Ref<GameObject> canvas;
    // Runs for as long as the bag object lives, so after loading it also switches the canvas back
    // on if anything turns it off. To hide the HUD for longer, hide its children instead.
    void Update() override {
        if (GameObject* c = canvas.get(); c && !c->activeSelf() && LoadState::Ended(scene()))
            c->SetActive(true);
    }
};

constexpr glm::vec4 HUD_BACKING{0.04f, 0.06f, 0.1f, 0.6f};

// The anchor doubles as the pivot, so the offset runs between matching points of parent and child.
// Anchor {1, 0} with offset {-8, 8} puts the top right corner 8 units in from the parent's right
// edge and 8 below its top.
GameObject& Ui(Scene& scene, const std::string& name, GameObject* parent, glm::vec2 anchor,
               glm::vec2 offset, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, parent);
    Place(o, anchor, offset, size).pivot = anchor;
    return o;
}

UiText& Text(GameObject& o, const std::string& text, float scale = 1.0f) {
    UiText& t = o.AddComponent<UiText>();
    t.text = text;
    t.scale = scale;
    return t;
}

// The index must lie in 0 to 6, as it is not checked. A new kind needs a new colour here.
glm::vec4 KindColor(int index) {
    static const glm::vec4 colors[7] = {{0.75f, 0.62f, 0.1f, 0.95f}, {0.8f, 0.3f, 0.12f, 0.95f},
                                        {0.2f, 0.55f, 0.2f, 0.95f},  {0.15f, 0.55f, 0.65f, 0.95f},
                                        {0.75f, 0.4f, 0.6f, 0.95f},  {0.45f, 0.4f, 0.15f, 0.95f},
                                        {0.45f, 0.28f, 0.75f, 0.95f}};
    return colors[index];
}

// Both buttons take their object names from the panel's name, which keeps the two offers' buttons
// distinct, and both send their operation to the bag object.
GameObject& OfferPanel(Scene& scene, GameObject& canvas, GameObject& bagObject, const char* name,
                       const char* question, const char* watchOp, const char* closeOp) {
    GameObject& panel = Ui(scene, name, &canvas, {0.5f, 0.5f}, {0, 0}, {340, 180});
    UiImage& image = panel.AddComponent<UiImage>();
    image.color = {0.08f, 0.11f, 0.16f, 0.95f};
    image.panel = true;
    Text(Ui(scene, "Question", &panel, {0.5f, 0.0f}, {0, 24}, {320, 60}), question);
    MakeButton(Ui(scene, std::string(name) + "Watch", &panel, {0, 1}, {16, -16}, {144, 48}),
               "Watch video", watchOp, bagObject, {0.2f, 0.55f, 0.25f, 0.95f});
    MakeButton(Ui(scene, std::string(name) + "Close", &panel, {1, 1}, {-16, -16}, {144, 48}),
               "Close", closeOp, bagObject, {0.35f, 0.2f, 0.2f, 0.95f});
    return panel;
}

// A kind's picture left of its button: the form's boxes seen from the
// front, back to front, fitted into a square. A child of the button, so it
// shows with the form the button stands for.
void KindPicture(Scene& scene, GameObject& button, std::vector<BoxPart> boxes) {
    constexpr float SIDE = 40, GAP = 8;
    GameObject& picture =
        Ui(scene, "Picture" + button.name(), &button, {0, 0.5f}, {-SIDE - GAP, 0}, {SIDE, SIDE});
    // Sorted by the z of each box's front face, not its centre, so a large box does not cover a
    // thin one lying on its front. The body's front is at 0 + 0.45 and the chest patch's at 0.46 +
    // 0.02 = 0.48, so the patch is drawn later and stays visible.
    std::sort(boxes.begin(), boxes.end(), [](const BoxPart& a, const BoxPart& b) {
        return a.center.z + a.size.z / 2 < b.center.z + b.size.z / 2;
    });
    // The bounds start inside out so that the first box sets them. At least one box needs some
    // width or height, or the scale below divides by zero.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const BoxPart& b : boxes) {
        lo = glm::min(lo, glm::vec2(b.center - b.size / 2.0f));
        hi = glm::max(hi, glm::vec2(b.center + b.size / 2.0f));
    }
    const glm::vec2 extent = hi - lo;
    // One scale for both axes keeps the proportions, and the longer side fills the square. A first
    // form is 0.8 wide and 1.18 high, so k is about 33.9, the picture is about 27 units wide and a
    // margin of about 6.4 on each side centres it.
    const float k = SIDE / std::max(extent.x, extent.y);
    const glm::vec2 margin = (glm::vec2(SIDE) - extent * k) / 2.0f;
    int n = 0;
    for (const BoxPart& b : boxes) {
        // Model y is up, the screen's down.
        const glm::vec2 topLeft{b.center.x - b.size.x / 2 - lo.x, hi.y - b.center.y - b.size.y / 2};
        // For the body box, whose top is at 0.6, topLeft.y is 1.18 - 0.6 = 0.58. That puts it
        // about 19.7 units down, and its height of about 20.3 reaches the bottom of the square.
        GameObject& part = Ui(scene, picture.name() + std::to_string(n++), &picture, {0, 0},
                              margin + topLeft * k, glm::vec2(b.size) * k);
        part.AddComponent<UiImage>().color = b.color;
    }
}

// A dark inset behind a HUD panel's labels, so they read on grass and sand;
// the panel's own colour still shows round it when it lights up.
void Backing(Scene& scene, GameObject& panel) {
    GameObject& o = scene.CreateObject(panel.name() + "Backing", &panel);
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With the anchors on the parent's opposite corners, size is added to the parent's own: a 200
    // by 40 panel gets an inset of 194 by 34.
    r.size = {-6, -6};
    o.AddComponent<UiImage>().color = {0.04f, 0.06f, 0.1f, 0.6f};
}

// A hit-point bar of the HUD: a backing, a fill whose right anchor follows
// the hit points and a label, hidden until a fight.
struct HpBarParts {
    Ref<GameObject> bar, fill, label;
};
HpBarParts BuildHpBar(Scene& scene, GameObject& canvas, const std::string& name, glm::vec2 offset,
                      glm::vec4 color, const char* text) {
    GameObject& bar = Ui(scene, name + "Bar", &canvas, {1, 0}, offset, {120, 24});
    bar.AddComponent<UiImage>().color = HUD_BACKING;
    GameObject& fill = scene.CreateObject(name + "Fill", &bar);
    UiRect& fillRect = fill.AddComponent<UiRect>();
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {1, 1};
    // The pivot at the left edge keeps that end fixed while the right anchor moves: with
    // anchorMax.x at 0.4, the fill covers 48 of the bar's 120 units.
    fillRect.pivot = {0, 0.5f};
    fillRect.size = {0, -6};
    fill.AddComponent<UiImage>().color = color;
    GameObject& label = Ui(scene, name + "Text", &bar, {0.5f, 0.5f}, {0, 0}, {110, 22});
    Text(label, text);
    // The fill and the label are children of the bar, so switching the bar alone hides or shows
    // all three.
    bar.SetActive(false);
    return {bar.ref(), fill.ref(), label.ref()};
}

// While the companion fights: its hit points left of the bag button, and
// the wild creature's just under them.
void BuildCompanionHpBar(Scene& scene, GameObject& canvas) {
    // The two components live on a holder beside the bars, not on the bars, because the bars are
    // switched off outside fights and the components must be able to bring them back.
    GameObject& holder = scene.CreateObject("CompanionHp", &canvas);
    CompanionHpBar& hp = holder.AddComponent<CompanionHpBar>();
    // The offset puts the bar's right edge 8 units left of the bag button, which spans 64 to 152
    // from the canvas's right. It ends at 112 + 24 = 136, and the wild creature's bar starts 4
    // below that.
    const HpBarParts own =
        BuildHpBar(scene, canvas, "CompanionHp", {-160, 112}, {0.85f, 0.2f, 0.2f, 0.95f}, "HP 100");
    hp.bar = own.bar;
    hp.fill = own.fill;
    hp.label = own.label;
    FoeHpBar& foe = holder.AddComponent<FoeHpBar>();
    const HpBarParts wild =
        BuildHpBar(scene, canvas, "FoeHp", {-160, 140}, {0.95f, 0.6f, 0.1f, 0.95f}, "Foe HP 100");
    foe.bar = wild.bar;
    foe.fill = wild.fill;
    foe.label = wild.label;
}

}  // namespace

GameObject& BuildBagScreen(Scene& scene, GameObject& camera) {
    GameObject& bagObject = scene.CreateObject("Bag");
    Bag& bag = bagObject.AddComponent<Bag>();
    bag.cameraTrans = camera.ref();
    Scene* at = &scene;
    // The Ads component is looked up at each request, so it may be added to the scene after this
    // screen is built. Without one the request ends quietly and the reward callback does not run.
    bag.showRewardedVideo = [at](std::function<void()> watched) {
        Ads* ads = Ads::Find(*at);
        if (!ads) return;
        ads->Show(AdType::REWARDED_VIDEO, [watched = std::move(watched)](const AdResult& result) {
            // A video that was not finished gives no reward.
            if (result.finished) watched();
        });
    };
    for (const CompanionKind& kind : COMPANION_KINDS) {
        const size_t i = size_t(kind.index);
        bag.base[i] = CompanionTemplate(kind.tag, 0);
        // The last form, whatever the count: form 1 for a kind with two forms and form 2 for
        // Flarnet. Flarnet's middle form fits neither array and gets its own field after the loop.
        // These are recipes only; no creature is built here.
        bag.evolved[i] = CompanionTemplate(kind.tag, CompanionFormCount(kind.tag) - 1);
    }
    bag.flarnet_evolve_flarnox = CompanionTemplate("Flarnet", 1);

    GameObject& canvas = scene.CreateObject("BagCanvas");
    canvas.SetActive(false);
    bagObject.AddComponent<ShowAfterLoad>().canvas = canvas.ref();

    // The HUD's right-hand column: energy and balls (each highlights and
    // pulses when low), then the bag button beside the selected block, then
    // the ball hint. The touch pads keep to the corners it leaves free.
    GameObject& energy = Ui(scene, "PanelEnergy", &canvas, {1, 0}, {-8, 8}, {200, 40});
    energy.AddComponent<UiImage>();
    energy.AddComponent<Animator>();
    energy.GetComponent<UiRect>()->pulseParameter = "Button";
    // Has to come before the label and the pips, which would otherwise be drawn beneath the dark
    // inset.
    Backing(scene, energy);
    Text(Ui(scene, "EnergyLabel", &energy, {0, 0.5f}, {8, 0}, {52, 28}), "Energy");
    // Each pip is 13 wide and they start 19 apart, so the last ends at 64 + 76 + 13 = 153, short
    // of the plus button, which begins at 160. More or wider pips need a wider panel, and the
    // count must fit energyPips.
    for (int i = 0; i < 5; ++i) {
        GameObject& icon =
            Ui(scene, "Energy" + std::to_string(i), &energy, {0, 0.5f}, {64 + 19 * i, 0}, {13, 22});
        icon.AddComponent<UiImage>().color = {1.0f, 0.85f, 0.15f, 1.0f};
        bag.energyPips[size_t(i)] = icon.ref();
    }
    GameObject& energyPlus = Ui(scene, "EnergyPlus", &energy, {1, 0.5f}, {-4, 0}, {36, 32});
    // The operation name is plain text that the compiler does not check, so it must be spelled
    // exactly as the bag expects. The same holds for the other buttons of this screen.
    MakeButton(energyPlus, "+", "energy_rewardedq", bagObject, {0.2f, 0.45f, 0.2f, 0.95f}).icon =
        UiButton::Icon::Plus;
    bag.energyPlus = energyPlus.ref();
    bag.panel_energy = energy.ref();

    // The column is laid out by hand: energy spans 8 to 48 from the top, balls 54 to 94, the bag
    // button 100 to 148, and the ball hint starts at 156. Changing one height means moving those
    // below it.
    GameObject& balls = Ui(scene, "PanelBalls", &canvas, {1, 0}, {-8, 54}, {200, 40});
    balls.AddComponent<UiImage>();
    balls.AddComponent<Animator>();
    balls.GetComponent<UiRect>()->pulseParameter = "Button";
    Backing(scene, balls);
    Text(Ui(scene, "BallsLabel", &balls, {0, 0.5f}, {8, 0}, {52, 28}), "Balls");
    GameObject& count = Ui(scene, "BallsCount", &balls, {0, 0.5f}, {64, 0}, {80, 28});
    Text(count, "0", 1.2f);
    bag.text_balls = count.ref();
    MakeButton(Ui(scene, "BallsPlus", &balls, {1, 0.5f}, {-4, 0}, {36, 32}), "+",
               "veexballs_rewarded", bagObject, {0.2f, 0.45f, 0.2f, 0.95f})
        .icon = UiButton::Icon::Plus;
    bag.panel_balls = balls.ref();

    // Left of the selected-block slot (48 units wide at the column's right).
    GameObject& bagButton = Ui(scene, "Bag1", &canvas, {1, 0}, {-64, 100}, {88, 48});
    MakeButton(bagButton, "Bag", "OnBag", bagObject, {0.45f, 0.3f, 0.15f, 0.95f});
    bag.bagPanel = bagButton.ref();
    BuildCompanionHpBar(scene, canvas);

    // The kind list: a title, a scrolling view with a row per kind (the
    // pictures stacked in one place, the offer over them, then the level),
    // and the close button.
    GameObject& list = Ui(scene, "SpisokVexlings", &canvas, {0.5f, 0.5f}, {0, 0}, {380, 340});
    UiImage& listImage = list.AddComponent<UiImage>();
    listImage.color = {0.08f, 0.1f, 0.14f, 0.95f};
    listImage.panel = true;
    Text(Ui(scene, "Title", &list, {0.5f, 0}, {0, 10}, {300, 30}), "Your Vexlings", 1.2f);
    constexpr float ROW_HEIGHT = 56, ROW_BUTTON_X = 56;
    GameObject& rows = Ui(scene, "KindRows", &list, {0, 0}, {0, 46}, {380, 230});
    // The content is sized from the number of kinds: seven rows would need 392 units inside a view
    // of 230, hence the scrolling.
    rows.AddComponent<UiScrollView>().contentHeight = ROW_HEIGHT * float(COMPANION_KINDS.size());
    for (const CompanionKind& kind : COMPANION_KINDS) {
        const size_t i = size_t(kind.index);
        const std::string tag(kind.tag);
        // Rows are placed by the kind's index, not by its position in the loop, so every array and
        // the screen agree on which row is whose.
        const float y = ROW_HEIGHT * float(i);
        const glm::vec4 c = KindColor(kind.index);
        // Lightens the kind's colour by 0.2 per channel, capped at 1, and leaves alpha alone:
        // {0.75, 0.62, 0.1} becomes {0.95, 0.82, 0.3}.
        const glm::vec4 bright = glm::min(c + glm::vec4(0.2f, 0.2f, 0.2f, 0), glm::vec4(1));
        // All forms of a kind share one rectangle and send the same operation, so the button
        // pressed does not tell the bag which form is meant. The x of 56 leaves room for the
        // picture, which takes 40 units plus a gap of 8 to the left of the button.
        auto kindButton = [&](const std::string& name, const std::string& label, glm::vec4 color,
                              int form) {
            GameObject& b = Ui(scene, name, &rows, {0, 0}, {ROW_BUTTON_X, y + 4}, {210, 48});
            MakeButton(b, label, "On_" + tag, bagObject, color);
            KindPicture(scene, b, CompanionModelBoxes(tag, form));
            return b.ref();
        };
        const int last = CompanionFormCount(tag) - 1;
        bag.button_base[i] = kindButton("Button" + tag, tag, c, 0);
        if (tag == "Flarnet") {
            bag.button_evolve[i] =
                kindButton("ButtonEvolveFlarnet", "Flarnet (final)", bright, last);
            bag.button_evolve_flarnox = kindButton("ButtonEvolveFlarnox", "Flarnox", bright, 1);
            // Together with the line after this branch, this leaves only the first form's button
            // showing in a new row.
            bag.button_evolve_flarnox->SetActive(false);
        } else {
            bag.button_evolve[i] =
                kindButton("ButtonEvolve" + tag, tag + " (evolved)", bright, last);
        }
        bag.button_evolve[i]->SetActive(false);
        // Created after the kind buttons in the same rectangle, so while active it covers
        // whichever of them is showing.
        GameObject& watch =
            Ui(scene, "Watch" + tag, &rows, {0, 0}, {ROW_BUTTON_X, y + 4}, {210, 48});
        MakeButton(watch, tag + ": watch video", "On_watch_Ads_" + tag, bagObject,
                   {0.25f, 0.25f, 0.3f, 0.97f});
        watch.SetActive(false);
        bag.buttons_watch[i] = watch.ref();
        GameObject& level =
            Ui(scene, "Level" + tag, &rows, {0, 0}, {ROW_BUTTON_X + 224, y + 14}, {80, 28});
        // The starting text comes from the bag's own formatter, so the wording of a level is kept
        // in one place.
        Text(level, Bag::LevelText(1));
        bag.text_lvl[i] = level.ref();
    }
    // Why a kind button fielded nobody, or who came out: near the top of the
    // screen, under the touch pads there and in view once the list closes.
    constexpr float MESSAGE_TOP = 88;
    // A child of the canvas rather than of the list, so closing the list does not take the message
    // with it.
    GameObject& message = Ui(scene, "BagMessage", &canvas, {0.5f, 0}, {0, MESSAGE_TOP}, {420, 26});
    UiText& messageText = Text(message, "");
    messageText.color = {1, 0.85f, 0.5f, 1};
    messageText.backing = HUD_BACKING;
    message.SetActive(false);
    bag.text_message = message.ref();
    MakeButton(Ui(scene, "CloseBag", &list, {1, 1}, {-12, -10}, {100, 44}), "Close", "OnClose_Bag",
               bagObject, {0.35f, 0.2f, 0.2f, 0.95f});
    bag.kindList = list.ref();

    // The offers are made after the list so that they are drawn over it, as both sit in the middle
    // of the canvas.
    bag.energy_rewarded = OfferPanel(scene, canvas, bagObject, "EnergyRewarded",
                                     "Watch a video to refill your energy?", "On_energy_button",
                                     "energy_rewarded_clse")
                              .ref();
    bag.vexballs_rewarded =
        OfferPanel(scene, canvas, bagObject, "VexballsRewarded", "Watch a video for 5 more balls?",
                   "OnBallsGet", "vexballs_close_rewarded")
            .ref();
    return bagObject;
}

void AddCreatureGameToPlayer(Scene& scene, GameObject& player, GameObject& camera) {
    // The area in which the companion counts as near the player.
    Collider& area = player.AddComponent<Collider>();
    area.center = {0, 0.9f, 0};
    area.size = {5, 3, 5};
    // A trigger detects what enters without blocking it. The box reaches 2.5 to each side and from
    // 0.6 below the player's origin to 2.4 above it.
    area.isTrigger = true;

    // A child of the camera, so the point balls are thrown from turns with the view: a little
    // right of, below and in front of the eye.
    GameObject& hand = scene.CreateObject("Hand", &camera);
    hand.SetTag(std::string(Tag::Hand));
    hand.transform().localPosition = {0.35f, -0.3f, 0.5f};
    Collider& reach = hand.AddComponent<Collider>();
    reach.shape = Collider::Shape::Sphere;
    reach.radius = 0.6f;
    reach.isTrigger = true;

    GameObject& messages = scene.CreateObject("CreatureMessages");
    // Messages above the crosshair, clear of the touch pads below.
    GameObject& noEnergy = Ui(scene, "TextEnergy", &messages, {0.5f, 0.5f}, {0, -76}, {320, 28});
    UiText& noEnergyText = Text(noEnergy, "No energy left! It comes back over time.");
    noEnergyText.color = {1, 0.55f, 0.45f, 1};
    noEnergyText.backing = HUD_BACKING;
    GameObject& noBalls =
        Ui(scene, "TextKaptoballOut", &messages, {0.5f, 0.5f}, {0, -44}, {320, 28});
    UiText& noBallsText = Text(noBalls, "No balls left!");
    noBallsText.color = {1, 0.55f, 0.45f, 1};
    noBallsText.backing = HUD_BACKING;
    // Under the bag button in the HUD's right-hand column.
    GameObject& ready = Ui(scene, "KaptoballReady", &messages, {1, 0}, {-8, 156}, {136, 24});
    UiText& readyText = Text(ready, "Ball ready (Q)");
    InputWording& readyWording = ready.AddComponent<InputWording>();
    // The same words as the label's first text; change both together. The touch wording leaves out
    // the key.
    readyWording.keys = "Ball ready (Q)";
    readyWording.touch = "Ball ready";
    readyText.color = {0.9f, 0.9f, 1, 1};
    readyText.backing = HUD_BACKING;

    // Why a press of the battle ray did nothing, above the other messages.
    GameObject& rayLine = Ui(scene, "TextBattleRay", &messages, {0.5f, 0.5f}, {0, -108}, {320, 28});
    UiText& rayText = Text(rayLine, "");
    rayText.color = {1, 0.85f, 0.5f, 1};
    rayText.backing = HUD_BACKING;
    rayLine.SetActive(false);

    // The components come last because they take refs to the hand and the labels built above.
    BattleRay& ai = player.AddComponent<BattleRay>();
    ai.ray_orig = camera.ref();
    ai.text_energy = noEnergy.ref();
    ai.text_ray = rayLine.ref();
    player.AddComponent<BattleRayView>();

    BallThrower& thrower = player.AddComponent<BallThrower>();
    // A recipe, not a ball already in the scene.
    thrower.thrownBall = ThrownBallTemplate();
    thrower.throwPoint = hand.ref();
    thrower.ballReadyIndicator = ready.ref();
    thrower.outOfBallsText = noBalls.ref();
}
