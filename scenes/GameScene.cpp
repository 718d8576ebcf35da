#include "scenes/GameScene.h"
#include "mesh/ChunkMeshes.h"

#include <algorithm>

#include "character/BlockCursor.h"
#include "character/Builder.h"
#include "character/CameraWater.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/CharacterMotorSwimming.h"
#include "character/InventoryGUI.h"
#include "character/MouseLook.h"
#include "character/PlayerOdometer.h"
#include "character/PlayerSounds.h"
#include "character/PlayerSpawn.h"
#include "character/QuickBar.h"
#include "creatures/CreatureSpawner.h"
#include "creatures/GameSession.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/OriginFollower.h"
#include "engine/Scene.h"
#include "generation/WorldGenerator.h"
#include "horizon/Horizon.h"
#include "scenes/CreatureScreens.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/MenuScene.h"
#include "scenes/SettingsScreen.h"
#include "scenes/UiBuild.h"
#include "scenes/WorldDebugInfo.h"
#include "shell/CanvasRate.h"
#include "shell/GUIManager.h"
#include "shell/GameGUI.h"
#include "shell/PauseGUI.h"
#include "shell/WorldKeeper.h"
#include "shell/WorldKeeping.h"
#include "ui/InputWording.h"
#include "ui/LoadingScreen.h"
#include "ui/TouchControls.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/Map.h"

namespace {

// The player starts above the origin column (or the one the engine's
// start setting names), held until that column is generated
// and lit, then falls onto the ground.
constexpr glm::vec3 PLAYER_START{0.0f, 90.0f, 0.0f};
// Sphere centres one block apart, so no block edge fits between them; the
// capsule passes one-block-wide, two-block-high gaps.
constexpr float PLAYER_HEIGHT = 1.7f;
constexpr float PLAYER_RADIUS = 0.35f;
constexpr float EYE_HEIGHT = 1.5f;  // inside the upper sphere

glm::dvec3 PlayerStart(const Engine& engine) {
    const std::optional<glm::ivec2> start = engine.settings().start;
    if (!start) return glm::dvec3(PLAYER_START);
    const glm::ivec2 at = glm::clamp(*start, -MAX_START_COLUMN, MAX_START_COLUMN);
    return {double(at.x), PLAYER_START.y, double(at.y)};
}

// Fills the loading screen's bar from the streamer's count of lit columns.
class LoadingProgress : public Component {
public:
    Ref<WorldGenerator> streamer;

    void Update() override {
        auto* screen = gameObject().GetComponent<LoadingScreen>();
        const WorldGenerator* s = streamer.get();
        if (!screen || !s) return;
        const float needed = float(WorldGenerator::LOADED_COLUMNS + 1);
        screen->progress = std::min(1.0f, float(s->GetTimeLoading()) / needed);
    }
};

// The rating prompt: a panel with a question and two buttons whose
// operations the prompt's own component answers.
GameObject& BuildRatingPrompt(Scene& scene) {
    GameObject& prompt = scene.CreateObject("CanvasRate");
    Place(prompt, {0.5f, 0.5f}, {0, 0}, {340, 190});
    UiImage& image = prompt.AddComponent<UiImage>();
    image.color = {0.08f, 0.11f, 0.16f, 0.94f};
    image.panel = true;
    CanvasRate& canvasRate = prompt.AddComponent<CanvasRate>();
    canvasRate.Bundle_Id = BundleId();
    canvasRate.storeBaseUrl = StoreBaseUrl(scene.engine());

    GameObject& text = scene.CreateObject("Text", &prompt);
    Place(text, {0.5f, 0.0f}, {0, 52}, {320, 60});
    text.AddComponent<UiText>().text = "Enjoying Vexlings?\nPlease rate the game!";

    for (const ButtonSpec& b :
         {ButtonSpec{
              "RateButton", "Rate", "OnRate_button", {-78, -40}, {0.2f, 0.55f, 0.25f, 0.95f}},
          ButtonSpec{
              "CloseButton", "Close", "OnCLose_Button", {78, -40}, {0.35f, 0.2f, 0.2f, 0.95f}}})
        AddButton(prompt, b, {0.5f, 1.0f}, {140, 52}, prompt);
    prompt.SetActive(false);  // the streamer shows it after loading
    return prompt;
}

// Pause and crosshair: the manager's object carries the components that hear
// "OnPause" and "OnResume". Built before the rating prompt, so the crosshair
// lies under it.
GameObject& BuildPauseManager(Scene& scene) {
    GameObject& manager = scene.CreateObject("GUIManager");
    manager.AddComponent<GUIManager>();
    manager.AddComponent<GameGUI>();
    manager.AddComponent<PauseGUI>().SetEnabled(false);  // the game starts running
    return manager;
}

// The panel PauseGUI shows, its buttons aimed at the manager's object but
// the settings button, which the caller aims at the settings panel.
// Built after the rating prompt, so it lies over it.
UiButton& BuildPausePanel(Scene& scene, GameObject& manager) {
    GameObject& panel = scene.CreateObject("PausePanel");
    MakeModalShade(panel, {0.0f, 0.0f, 0.0f, 0.55f});  // only its own buttons answer

    GameObject& box = scene.CreateObject("PauseBox", &panel);
    Place(box, {0.5f, 0.5f}, {0, 0}, {320, 320});
    UiImage& boxImage = box.AddComponent<UiImage>();
    boxImage.color = {0.06f, 0.09f, 0.14f, 0.95f};
    boxImage.panel = true;
    GameObject& title = scene.CreateObject("PauseTitle", &box);
    Place(title, {0.5f, 0.0f}, {0, 44}, {300, 56});
    UiText& titleText = title.AddComponent<UiText>();
    titleText.text = "Paused";
    titleText.scale = 2.2f;
    titleText.color = {0.95f, 0.86f, 0.47f, 1.0f};

    for (const ButtonSpec& b :
         {ButtonSpec{"ResumeButton", "Resume", "OnResume", {0, 100}, {0.2f, 0.55f, 0.25f, 0.95f}},
          ButtonSpec{"KeepButton",
                     "Keep this world: off",
                     "ToggleKeep",
                     {0, 212},
                     {0.2f, 0.4f, 0.4f, 0.95f}}}) {
        UiButton& button = AddButton(box, b, {0.5f, 0.0f}, {220, 48}, manager);
        if (std::string_view(b.name) == "KeepButton")
            manager.GetComponent<PauseGUI>()->keepButton = button.gameObject().ref();
    }
    // The sound step and the settings share a row, and so do the ways out.
    constexpr glm::vec2 HALF{107, 48};
    for (const ButtonSpec& b :
         {ButtonSpec{"MenuButton", "Main menu", "MainMenu", {-56, 268}, {0.22f, 0.3f, 0.5f, 0.95f}},
          ButtonSpec{"QuitButton", "Quit", "Quit", {56, 268}, {0.35f, 0.2f, 0.2f, 0.95f}}})
        AddButton(box, b, {0.5f, 0.0f}, HALF, manager);
    UiButton& sound = AddButton(
        box, {"SoundButton", "Sound: 100%", "ToggleSound", {-56, 156}, {0.3f, 0.3f, 0.36f, 0.95f}},
        {0.5f, 0.0f}, HALF, manager);
    manager.GetComponent<PauseGUI>()->soundButton = sound.gameObject().ref();
    UiButton& settings = AddButton(
        box,
        {"PauseSettingsButton", "Settings", "OpenSettings", {56, 156}, {0.3f, 0.3f, 0.36f, 0.95f}},
        {0.5f, 0.0f}, HALF, manager);
    GameObject& hint = scene.CreateObject("PauseHint", &box);
    Place(hint, {0.5f, 1.0f}, {0, -14}, {300, 20});
    UiText& hintText = hint.AddComponent<UiText>();
    InputWording& wording = hint.AddComponent<InputWording>();
    wording.keys = "Esc to resume - B bag - E blocks";
    wording.touch = "Pause button to resume";
    hintText.text = wording.keys;
    hintText.scale = 0.9f;
    hintText.color = {0.7f, 0.76f, 0.85f, 0.85f};

    panel.SetActive(false);
    manager.GetComponent<PauseGUI>()->panel = panel.ref();
    return settings;
}

}  // namespace

void BuildGameScene(Scene& scene, WorldKeeping* keeping) {
    // This game's companion, fight and energy, first so that look-ups find it at once.
    scene.CreateObject("GameSession").AddComponent<GameSession>();
    EnsureAdsObject(scene);  // opened directly, without the menu

    // A kept world to continue decides the seed before anything draws.
    std::optional<KeptWorldFile::World> kept;
    if (keeping && keeping->file && keeping->continueNext) kept = keeping->file->Load();
    if (keeping) keeping->continueNext = false;
    const uint64_t seed = keeping ? WorldKeeper::SeedWorld(scene.engine().random, kept) : 0;
    const KeptWorldFile::Player* stood = kept && kept->player ? &*kept->player : nullptr;

    // The player first: the streamer looks it up when it wakes.
    GameObject& player = scene.CreateObject("Player");
    player.SetTag(std::string(Tag::Player));
    const glm::dvec3 placed =
        stood ? glm::dvec3(stood->x, stood->y, stood->z) : PlayerStart(scene.engine());
    // Everything is placed relative to the origin, which starts at the
    // player's chunk and follows it: far out, positions are as fine as at 0.
    scene.MoveOrigin(OriginFollower::OriginNear(placed));
    const glm::vec3 start = scene.LocalPosition(placed);
    player.AddComponent<OriginFollower>();
    player.transform().SetPosition(start);
    if (stood) player.transform().SetRotation(EulerDegrees(0.0f, stood->yaw, 0.0f));
    CharacterCollider& collider = player.AddComponent<CharacterCollider>();
    collider.height = PLAYER_HEIGHT;
    collider.radius = PLAYER_RADIUS;
    player.AddComponent<CharacterMotor>();
    player.AddComponent<CharacterMotorSwimming>();
    player.AddComponent<CharacterInputController>();
    player.AddComponent<PlayerSpawn>().liftOntoSurface = !stood;
    player.AddComponent<PlayerSounds>();
    player.AddComponent<PlayerOdometer>();
    player.AddComponent<MouseLook>().axis = MouseLook::Axis::Y;  // the body turns, so moves follow

    GameObject& camera = scene.CreateObject("Main Camera", &player);
    camera.SetTag(std::string(Tag::MainCamera));
    camera.transform().localPosition = glm::vec3(0.0f, EYE_HEIGHT, 0.0f);
    if (stood) camera.transform().localRotation = EulerDegrees(stood->pitch, 0.0f, 0.0f);
    Camera& view = camera.AddComponent<Camera>();
    view.skyZenith = glm::vec4(0.22f, 0.45f, 0.86f, 1.0f);
    camera.AddComponent<CameraWater>();
    camera.AddComponent<MouseLook>().axis = MouseLook::Axis::X;  // the view tilts alone
    player.AddComponent<Builder>().cursorTemplate = BlockCursorTemplate();
    player.AddComponent<InventoryGUI>();
    player.AddComponent<QuickBar>();
    AddCreatureGameToPlayer(scene, player, camera);

    GameObject& loading = scene.CreateObject("Loading");
    loading.AddComponent<LoadingScreen>().progress = 0;
    LoadingProgress& progress = loading.AddComponent<LoadingProgress>();

    // Hidden while the world loads; the streamer shows them afterwards.
    GameObject& controls = scene.CreateObject("TouchControls");
    controls.AddComponent<TouchControls>();
    controls.SetActive(false);

    // The creature HUD and bag lie under the rating prompt and the pause panel.
    BuildBagScreen(scene, camera);
    GameObject& manager = BuildPauseManager(scene);
    GameObject& rate = BuildRatingPrompt(scene);
    UiButton& openSettings = BuildPausePanel(scene, manager);
    openSettings.target = BuildSettingsPanel(scene).ref();  // over the pause panel

    GameObject& world = scene.CreateObject("Map");
    BlockSet& blockSet = world.AddComponent<BlockSet>();
    LoadBlockSet(blockSet, BlockSetPath(scene.engine()));
    world.AddComponent<Map>();
    world.AddComponent<ChunkMeshes>();
    WorldGenerator& streamer = world.AddComponent<WorldGenerator>();
    world.AddComponent<WorldDebugInfo>();
    if (keeping) {
        WorldKeeper& keeper = world.AddComponent<WorldKeeper>();
        keeper.keeping = keeping;
        keeper.seed = seed;
        keeper.continued = std::move(kept);
        keeper.player = player.ref();
        keeper.camera = camera.ref();
    }
    streamer.loading = loading.ref();
    streamer.controlsRig = controls.ref();
    streamer.onLoadEnd = [&keys = scene.engine().keys, prompt = rate.ref()] {
        if (GameObject* o = prompt.get(); o && CanvasRate::Due(keys)) o->SetActive(true);
    };
    progress.streamer = streamer.ref<WorldGenerator>();
    // Far terrain around the real chunks, out to the horizon.
    scene.CreateObject("Horizon").AddComponent<Horizon>();

    // The creature game: the spawner fills the world once it has loaded.
    GameObject& spawner = scene.CreateObject("SpigSpawn");
    spawner.SetTag(std::string(Tag::Respawn));
    CreatureSpawner& spawn = spawner.AddComponent<CreatureSpawner>();
    spawn.vexlings = WildSlotTemplates();
    spawn.balls = BallPickupTemplate();
    spawn.centre = {start.x, start.z};
}
