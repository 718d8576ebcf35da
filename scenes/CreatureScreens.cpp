#include "scenes/CreatureScreens.h"

#include <string>

#include "creatures/GameState.h"
#include "creatures/KaptoBallGo.h"
#include "creatures/PlayerAI.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/UiImage.h"
#include "platform/UiRect.h"
#include "platform/UiText.h"
#include "scenes/CreatureTemplates.h"

namespace {

// Keeps the creature screens hidden behind the loading screen.
class ShowAfterLoad : public Component {
public:
    Ref<GameObject> canvas;
    void Update() override {
        if (GameObject* c = canvas.get(); c && !c->activeSelf() && WorldGeneratorShared::load_end)
            c->SetActive(true);
    }
};

GameObject& Ui(Scene& scene, const std::string& name, GameObject* parent, glm::vec2 anchor,
               glm::vec2 offset, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, parent);
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = anchor;
    r.offset = offset;
    r.size = size;
    return o;
}

UiText& Text(GameObject& o, const std::string& text, float scale = 1.0f) {
    UiText& t = o.AddComponent<UiText>();
    t.text = text;
    t.scale = scale;
    return t;
}

}  // namespace

void AddCreatureGameToPlayer(Scene& scene, GameObject& player, GameObject& camera) {
    // The area in which the companion counts as near the player.
    Collider& area = player.AddComponent<Collider>();
    area.center = {0, 0.9f, 0};
    area.size = {5, 3, 5};
    area.isTrigger = true;

    GameObject& hand = scene.CreateObject("Hand", &camera);
    hand.SetTag(std::string(Tag::Hand));
    hand.transform().localPosition = {0.35f, -0.3f, 0.5f};
    Collider& reach = hand.AddComponent<Collider>();
    reach.shape = Collider::Shape::Sphere;
    reach.radius = 0.6f;
    reach.isTrigger = true;

    GameObject& messages = scene.CreateObject("CreatureMessages");
    GameObject& noEnergy = Ui(scene, "TextEnergy", &messages, {0.5f, 0.5f}, {0, 80}, {420, 40});
    Text(noEnergy, "No energy left! It comes back over time.", 1.2f).color = {1, 0.5f, 0.4f, 1};
    GameObject& noBalls =
        Ui(scene, "TextKaptoballOut", &messages, {0.5f, 0.5f}, {0, 120}, {420, 40});
    Text(noBalls, "No balls left!", 1.2f).color = {1, 0.5f, 0.4f, 1};
    GameObject& ready = Ui(scene, "KaptoballReady", &messages, {0, 1}, {16, -150}, {120, 30});
    Text(ready, "Ball ready (Q)").color = {0.9f, 0.9f, 1, 1};

    PlayerAI& ai = player.AddComponent<PlayerAI>();
    ai.ray_orig = camera.ref();
    ai.text_energy = noEnergy.ref();

    KaptoBallGo& thrower = player.AddComponent<KaptoBallGo>();
    thrower.kaptoball = ThrownBallTemplate();
    thrower.point_go = hand.ref();
    thrower.kaptoball_off_on = ready.ref();
    thrower.text_kaptoball_out = noBalls.ref();
}
