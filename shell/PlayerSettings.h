#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class SavedKeys;
class Scene;

// The player's settings: what each is called, where it is kept (a saved
// key of its own), its range and step, and its value in use. Values are
// whole numbers as the saved keys hold them; every read is clamped into
// range, so a damaged or hand-edited key cannot reach the game.
class PlayerSettings {
public:
    enum class Id {
        ViewDistance,  // chunk columns
        FieldOfView,   // degrees, vertical in landscape (across in portrait)
        LookMouse,     // percent of the base turn per unit of input
        LookTouch,
        LookStick,
        InvertLook,  // 0 or 1
        Volume,      // percent
        TouchSize,   // percent of the base pad size
        TouchOpacity,
        LeftHanded,  // 0 or 1
        Horizon,     // blocks of far terrain, 0 for none
        Count
    };
    static constexpr size_t COUNT = size_t(Id::Count);

    struct Spec {
        Id id;
        const char* name;   // in the report and in UI object names
        const char* key;    // the saved key
        const char* label;  // what the panel shows
        int lo, hi, step;
        bool toggle;  // shown as On/Off
        const char* unit;
    };
    static const std::array<Spec, COUNT>& Specs();
    static const Spec& SpecOf(Id id) { return Specs()[size_t(id)]; }

    // What a first run starts with: a touch screen streams less and a
    // machine with few cores too (the world is built on them).
    static PlayerSettings Defaults(bool touch, unsigned hardwareThreads);

    int Get(Id id) const { return values_[size_t(id)]; }
    // Clamped into range; returns the value kept.
    int Set(Id id, int value);
    // One step up (+1) or down (-1), toggles flip; returns the value kept.
    int Step(Id id, int direction);
    static int Clamp(Id id, int value);
    // "6", "On", "120%", "70°".
    std::string ValueText(Id id) const;

    // Reads every saved key present (clamped); absent keys keep their value.
    void Load(const SavedKeys& keys);
    void Store(SavedKeys& keys, Id id) const;
    // Puts the values to work in `scene`: look, field of view, streaming,
    // sound and the touch pads.
    void Apply(Scene& scene) const;

private:
    std::array<int, COUNT> values_{};
};
