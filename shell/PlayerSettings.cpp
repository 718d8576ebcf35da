/*
 * Keeps the player's settings as whole numbers, driven by one table that gives each its saved key,
 * range, step and unit. Values begin with Defaults, Load lays the saved keys over them, and Set or
 * Step changes one at a time. Store then writes a single key, while Apply pushes the whole set
 * into the engine and the scene's components. Set is the one method that writes a value, which is
 * what keeps them in range. A freshly constructed object holds zeros, below the range of several
 * settings, so start from Defaults.
 */
#include "shell/PlayerSettings.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "generation/WorldGenerator.h"
#include "horizon/Horizon.h"
#include "ui/TouchControls.h"

namespace {
using Id = PlayerSettings::Id;
constexpr float PERCENT = 100.0f;
// Few cores build the world slowly: stream less around the player.
constexpr unsigned FEW_THREADS = 2;
constexpr int TOUCH_VIEW_DISTANCE = 4;
constexpr int SLOW_VIEW_DISTANCE = 4;

// Rows must stand in the order of Id, because SpecOf uses the id's number as the index; a
// misplaced row would give a setting another one's key and range. A missing row still compiles and
// leaves a zeroed entry with null strings at the end.
constexpr std::array<PlayerSettings::Spec, PlayerSettings::COUNT> SPECS{{
    {Id::ViewDistance, "view_distance", "ViewDistance", "View distance", 1, 16, 1, false, ""},
    {Id::FieldOfView, "field_of_view", "FieldOfView", "Field of view", 50, 100, 5, false, "°"},
    {Id::LookMouse, "look_mouse", "LookMouse", "Mouse look", 25, 400, 25, false, "%"},
    {Id::LookTouch, "look_touch", "LookTouch", "Touch look", 25, 400, 25, false, "%"},
    {Id::LookStick, "look_stick", "LookStick", "Stick look", 25, 400, 25, false, "%"},
    {Id::InvertLook, "invert_look", "InvertLook", "Invert look", 0, 1, 1, true, ""},
    {Id::Volume, "volume", "Volume", "Volume", 0, 100, 10, false, "%"},
    {Id::TouchSize, "touch_size", "TouchSize", "Touch pad size", 100, 150, 10, false, "%"},
    {Id::TouchOpacity, "touch_opacity", "TouchOpacity", "Touch pad opacity", 20, 100, 10, false,
     "%"},
    {Id::LeftHanded, "left_handed", "LeftHanded", "Left-handed pads", 0, 1, 1, true, ""},
    {Id::Horizon, "horizon", "Horizon", "Horizon", 0, Horizon::MAX_RADIUS, 256, false, ""},
}};
// Every such component, on active objects or not (the touch pads wait
// hidden while the world loads).
template <class T, class F>
void ForEachComponent(Scene& scene, F f) {
    for (auto& o : scene.objects())
        if (!o->destroyPending())
            for (T* c : o->GetComponents<T>()) f(*c);
}
}  // namespace

const std::array<PlayerSettings::Spec, PlayerSettings::COUNT>& PlayerSettings::Specs() {
    return SPECS;
}

PlayerSettings PlayerSettings::Defaults(bool touch, unsigned hardwareThreads) {
    PlayerSettings s;
    int viewDistance = WorldGenerator::DEFAULT_VIEW_DISTANCE;
    if (touch) viewDistance = std::min(viewDistance, TOUCH_VIEW_DISTANCE);
    // A thread count of 0 means unknown, as hardware_concurrency may report, or deliberately
    // ignored, as in a replay; neither counts as a slow machine.
    if (hardwareThreads > 0 && hardwareThreads <= FEW_THREADS)
        viewDistance = std::min(viewDistance, SLOW_VIEW_DISTANCE);
    s.Set(Id::ViewDistance, viewDistance);
    s.Set(Id::FieldOfView, int(Camera{}.fieldOfView));
    // 100 percent lies within the range of each of these, at the top for volume and opacity and at
    // the bottom for pad size.
    for (Id id :
         {Id::LookMouse, Id::LookTouch, Id::LookStick, Id::Volume, Id::TouchSize, Id::TouchOpacity})
        s.Set(id, int(PERCENT));
    s.Set(Id::InvertLook, 0);
    s.Set(Id::LeftHanded, 0);
    s.Set(Id::Horizon, Horizon::DEFAULT_RADIUS);
    return s;
}

int PlayerSettings::Clamp(Id id, int value) {
    const Spec& spec = SpecOf(id);
    return std::clamp(value, spec.lo, spec.hi);
}

// Returns the value after clamping, so a field of view of 120 is kept and returned as 100.
int PlayerSettings::Set(Id id, int value) { return values_[size_t(id)] = Clamp(id, value); }

int PlayerSettings::Step(Id id, int direction) {
    const Spec& spec = SpecOf(id);
    if (spec.toggle) return Set(id, Get(id) == spec.lo ? spec.hi : spec.lo);
    // Only the sign of the direction counts, and 0 steps up. Set stops the result at the ends:
    // volume 95 stepped up gives 100, not 105.
    return Set(id, Get(id) + (direction < 0 ? -spec.step : spec.step));
}

std::string PlayerSettings::ValueText(Id id) const {
    const Spec& spec = SpecOf(id);
    if (spec.toggle) return Get(id) != spec.lo ? "On" : "Off";
    if ((id == Id::Volume || id == Id::Horizon) && Get(id) == 0) return "Off";
    return std::to_string(Get(id)) + spec.unit;
}

void PlayerSettings::Load(const SavedKeys& keys) {
    for (const Spec& spec : SPECS)
        if (keys.HasKey(spec.key)) Set(spec.id, keys.GetInt(spec.key));
}

// The volume's key is the same "Volume" that PauseGUI writes, so both controls share one saved
// value.
void PlayerSettings::Store(SavedKeys& keys, Id id) const { keys.SetInt(SpecOf(id).key, Get(id)); }

void PlayerSettings::Apply(Scene& scene) const {
    Engine& engine = scene.engine();
    auto fraction = [this](Id id) { return float(Get(id)) / PERCENT; };
    // Percentages become factors here, 150 turning into 1.5. Input and sound are engine-wide, but
    // the settings below reach only components present at this call; one added later needs another
    // Apply.
    engine.input.look = {fraction(Id::LookMouse), fraction(Id::LookTouch), fraction(Id::LookStick),
                         Get(Id::InvertLook) != 0};
    engine.audio.SetVolume(fraction(Id::Volume));
    ForEachComponent<Camera>(
        scene, [&](Camera& camera) { camera.fieldOfView = float(Get(Id::FieldOfView)); });
    ForEachComponent<WorldGenerator>(
        scene, [&](WorldGenerator& streamer) { streamer.SetViewDistance(Get(Id::ViewDistance)); });
    ForEachComponent<Horizon>(scene,
                              [&](Horizon& horizon) { horizon.SetRadius(Get(Id::Horizon)); });
    ForEachComponent<TouchControls>(scene, [&](TouchControls& controls) {
        controls.style = {fraction(Id::TouchSize), fraction(Id::TouchOpacity),
                          Get(Id::LeftHanded) != 0};
    });
}
