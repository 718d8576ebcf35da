#include "scenes/MenuScene.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/SettingsScreen.h"
#include "scenes/UiBuild.h"
#include "shell/AdsBootstrap.h"
#include "shell/MenuGL.h"
#include "shell/WorldKeeping.h"
#include "ui/Ads.h"
#include "ui/InputWording.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace {
// The key hint's long lines a little smaller, so they fit the panel where
// the text keeps to its smallest pixel size.
constexpr float HINT_SCALE = 0.92f;

constexpr const char* DEFAULT_STORE_URL = "https://play.google.com/store/apps/details?id=";
constexpr const char* DEFAULT_ADS_APP_KEY = "vexlings-standin-7f3c2a91";
constexpr const char* BUNDLE_ID = "com.vexlings.game";
constexpr float UNREADABLE_ROW = 30.0f;  // the line saying the kept world is unreadable
constexpr float HALF_ROW = 62.0f;        // Continue and Start side by side
constexpr float HALF_BUTTON = 116.0f;

// Returns the component so that the caller can set colour and scale, which are left at their
// defaults here.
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
    const std::string& url = engine.settings().storeUrl;
    return url.empty() ? std::string(DEFAULT_STORE_URL) : url;
}

std::string AdsAppKey(const Engine& engine) {
    const std::string& key = engine.settings().adsAppKey;
    return key.empty() ? std::string(DEFAULT_ADS_APP_KEY) : key;
}

std::string BundleId() { return BUNDLE_ID; }

void EnsureAdsObject(Scene& scene) {
    if (scene.FindObjectOfType<AdsBootstrap>()) return;
    GameObject& o = scene.CreateObject("ADS");
    o.AddComponent<Ads>();
    o.AddComponent<AdsBootstrap>().appKey = AdsAppKey(scene.engine());
}

void BuildMenuScene(Scene& scene, WorldKeeping* keeping) {
    EnsureAdsObject(scene);

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().backgroundColor = {0.09f, 0.16f, 0.27f, 1.0f};

    GameObject& menu = scene.CreateObject("Menu");
    MenuGL& gl = menu.AddComponent<MenuGL>();
    gl.Bundle_Id = BundleId();
    gl.storeBaseUrl = StoreBaseUrl(scene.engine());
    gl.keeping = keeping;

    // Read whole now: a kept world that cannot be read is put aside here,
    // and the menu says so rather than offer it.
    KeptWorldFile* kept = keeping ? keeping->file.get() : nullptr;
    const bool canContinue = kept && kept->Load().has_value();
    const bool unreadable = kept && kept->status() == KeptWorldFile::Status::Unreadable;

    // Sized to fit the smallest screen's short side (360 units) with room
    // to spare; the key hint sits inside, under the buttons.
    GameObject& panel = scene.CreateObject("MenuPanel", &menu);
    Place(panel, {0.5f, 0.5f}, {0, 0}, {340, 320 + (unreadable ? UNREADABLE_ROW : 0.0f)});
    UiImage& image = panel.AddComponent<UiImage>();
    image.color = {0.05f, 0.08f, 0.13f, 0.88f};
    image.panel = true;

    UiText& title = Text(scene, "Title", panel, {0.5f, 0.0f}, {0, 48}, {320, 64}, "Vexlings");
    title.scale = 3.0f;
    title.color = {0.95f, 0.86f, 0.47f, 1.0f};
    // Two short lines and the panel's width, so they fit at the smallest scale.
    Text(scene, "Subtitle", panel, {0.5f, 0.0f}, {0, 97}, {336, 34},
         "An endless world\nof blocks and creatures")
        .color = {0.8f, 0.85f, 0.92f, 1.0f};

    // Continue shares the first row with Start; a line saying the kept
    // world is unreadable gets a row of its own.
    const float shift = unreadable ? UNREADABLE_ROW : 0.0f;
    if (unreadable)
        Text(scene, "KeptWorldUnreadable", panel, {0.5f, 0.0f}, {0, 128}, {320, 24},
             "The kept world could not be read")
            .color = {0.95f, 0.6f, 0.5f, 1.0f};
    if (canContinue) {
        AddButton(panel,
                  {"ContinueButton",
                   "Continue",
                   "ContinueGame",
                   {-HALF_ROW, 138},
                   {0.2f, 0.5f, 0.45f, 0.95f}},
                  {0.5f, 0.0f}, {HALF_BUTTON, 48}, menu);
        AddButton(
            panel,
            {"StartButton", "Start", "StartGame", {HALF_ROW, 138}, {0.2f, 0.55f, 0.25f, 0.95f}},
            {0.5f, 0.0f}, {HALF_BUTTON, 48}, menu);
    } else {
        AddButton(
            panel,
            {"StartButton", "Start", "StartGame", {0, 138 + shift}, {0.2f, 0.55f, 0.25f, 0.95f}},
            {0.5f, 0.0f}, {240, 48}, menu);
    }
    AddButton(panel,
              {"RateButton", "Rate the game", "Rate", {0, 246 + shift}, {0.22f, 0.3f, 0.5f, 0.95f}},
              {0.5f, 0.0f}, {240, 48}, menu);
    UiButton& openSettings = AddButton(panel,
                                       {"SettingsButton",
                                        "Settings",
                                        "OpenSettings",
                                        {0, 192 + shift},
                                        {0.3f, 0.3f, 0.36f, 0.95f}},
                                       {0.5f, 0.0f}, {240, 48}, menu);

    GameObject& hint = scene.CreateObject("Hint", &panel);
    Place(hint, {0.5f, 1.0f}, {0, -28}, {336, 36});
    UiText& hintText = hint.AddComponent<UiText>();
    InputWording& wording = hint.AddComponent<InputWording>();
    wording.keys = "WASD move - mouse look - E blocks - B bag\nF battle ray - Q ball - Esc pause";
    wording.touch =
        "Left stick move - drag to look - Jump button\nRay, Ball, Bag and Pause buttons";
    hintText.text = wording.keys;
    hintText.color = {0.7f, 0.76f, 0.85f, 0.85f};
    hintText.scale = HINT_SCALE;
    openSettings.target = BuildSettingsPanel(scene).ref();  // over the menu
}
