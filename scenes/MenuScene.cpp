#include "scenes/MenuScene.h"

#include "platform/Ads.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiRect.h"
#include "platform/UiText.h"
#include "scenes/UiBuild.h"
#include "shell/ADS.h"
#include "shell/MenuGL.h"

namespace {

constexpr const char* kDefaultStoreUrl = "https://play.google.com/store/apps/details?id=";
constexpr const char* kDefaultAdsAppKey = "vexlings-standin-7f3c2a91";
constexpr const char* kBundleId = "com.vexlings.game";

UiText& Text(Scene& scene, const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 offset,
             glm::vec2 size, const char* text) {
    GameObject& o = scene.CreateObject(name, &parent);
    Place(o, anchor, offset, size);
    UiText& t = o.AddComponent<UiText>();
    t.text = text;
    return t;
}

}  // namespace

std::string StoreBaseUrl(const Engine& engine) {
    return engine.Setting("store_url", kDefaultStoreUrl);
}

std::string AdsAppKey(const Engine& engine) {
    return engine.Setting("ads_app_key", kDefaultAdsAppKey);
}

std::string BundleId() { return kBundleId; }

void EnsureAdsObject(Scene& scene) {
    if (scene.FindObjectOfType<ADS>()) return;
    GameObject& o = scene.CreateObject("ADS");
    o.AddComponent<Ads>();
    o.AddComponent<ADS>().appKey = AdsAppKey(scene.engine());
}

void BuildMenuScene(Scene& scene) {
    EnsureAdsObject(scene);

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().backgroundColor = {0.09f, 0.16f, 0.27f, 1.0f};

    GameObject& menu = scene.CreateObject("Menu");
    MenuGL& gl = menu.AddComponent<MenuGL>();
    gl.Bundle_Id = BundleId();
    gl.storeBaseUrl = StoreBaseUrl(scene.engine());

    GameObject& panel = scene.CreateObject("MenuPanel", &menu);
    Place(panel, {0.5f, 0.5f}, {0, 0}, {440, 340});
    panel.AddComponent<UiImage>().color = {0.05f, 0.08f, 0.13f, 0.88f};

    UiText& title = Text(scene, "Title", panel, {0.5f, 0.0f}, {0, 70}, {420, 80}, "Vexlings");
    title.scale = 3.0f;
    title.color = {0.95f, 0.86f, 0.47f, 1.0f};
    Text(scene, "Subtitle", panel, {0.5f, 0.0f}, {0, 125}, {420, 30},
         "An endless world of blocks and creatures")
        .color = {0.8f, 0.85f, 0.92f, 1.0f};

    for (const ButtonSpec& b :
         {ButtonSpec{"StartButton", "Start", "StartGame", {0, 195}, {0.2f, 0.55f, 0.25f, 0.95f}},
          ButtonSpec{"RateButton", "Rate the game", "Rate", {0, 270}, {0.22f, 0.3f, 0.5f, 0.95f}}})
        AddButton(panel, b, {0.5f, 0.0f}, {260, 56}, menu);

    GameObject& hint = scene.CreateObject("Hint", &menu);
    Place(hint, {0.5f, 1.0f}, {0, -30}, {800, 24});
    UiText& hintText = hint.AddComponent<UiText>();
    hintText.text = "WASD move - mouse look - E blocks - F battle ray - Esc pause";
    hintText.color = {0.7f, 0.76f, 0.85f, 0.85f};
}
