/*
 * Builds the settings panel from the player settings' specs, one scrolling row for each. Every
 * button aims at the owner object, whose SettingsGUI gets references to the panel and to the
 * object showing each setting's value. Only the child panel starts hidden; the owner is returned
 * so that callers can aim their own settings button at it.
 */
#include "scenes/SettingsScreen.h"

#include <string>

#include "engine/Scene.h"
#include "scenes/UiBuild.h"
#include "shell/SettingsGUI.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiScrollView.h"
#include "ui/UiText.h"

namespace {
// Fits the smallest screen's short side (360 units) like the other panels.
constexpr glm::vec2 BOX{340, 340};
// The list ends at 44 + 236 = 280 and the Done button starts at 340 - 10 - 44 = 286, so they stay
// clear of each other. Five rows (230) fit at once; more have to scroll.
constexpr float TOP = 44, ROW = 46, LIST_HEIGHT = 236;
constexpr glm::vec2 LABEL{150, 34}, STEP{44, 38}, VALUE{70, 34}, TOGGLE{166, 38};
// A toggle spans 166 to 332, the space that the down button, value and up button share in a
// stepped row.
constexpr float LABEL_X = 12, DOWN_X = 166, VALUE_X = 212, UP_X = 286;
constexpr glm::vec4 STEP_COLOR{0.25f, 0.3f, 0.4f, 0.95f};
constexpr glm::vec4 TOGGLE_COLOR{0.22f, 0.35f, 0.45f, 0.95f};

// With the pivot equal to the anchor, offsets run between matching corners: {1, 1} with {-12, -10}
// puts the bottom right corner that far inside the parent's.
GameObject& At(Scene& scene, const std::string& name, GameObject& parent, glm::vec2 anchor,
               glm::vec2 offset, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent);
    Place(o, anchor, offset, size).pivot = anchor;
    return o;
}
}  // namespace

GameObject& BuildSettingsPanel(Scene& scene) {
    GameObject& owner = scene.CreateObject("Settings");
    SettingsGUI& gui = owner.AddComponent<SettingsGUI>();

    GameObject& panel = scene.CreateObject("SettingsPanel", &owner);
    MakeModalShade(panel, {0.0f, 0.0f, 0.0f, 0.6f});

    GameObject& box = scene.CreateObject("SettingsBox", &panel);
    Place(box, {0.5f, 0.5f}, {0, 0}, BOX);
    UiImage& boxImage = box.AddComponent<UiImage>();
    boxImage.color = {0.06f, 0.09f, 0.14f, 0.97f};
    boxImage.panel = true;
    UiText& title =
        At(scene, "SettingsTitle", box, {0.5f, 0}, {0, 8}, {300, 30}).AddComponent<UiText>();
    title.text = "Settings";
    title.scale = 1.4f;
    title.color = {0.95f, 0.86f, 0.47f, 1.0f};

    GameObject& rows = At(scene, "SettingsRows", box, {0, 0}, {0, TOP}, {BOX.x, LIST_HEIGHT});
    rows.AddComponent<UiScrollView>().contentHeight = ROW * float(PlayerSettings::COUNT);
    for (const PlayerSettings::Spec& spec : PlayerSettings::Specs()) {
        const std::string name = spec.name;
        // The id, not the loop position, picks both the row and the slot in `gui.values`, so ids
        // must be distinct and below COUNT. Id 2 lies at y 92.
        const float y = ROW * float(spec.id);
        UiText& label = At(scene, "SettingLabel_" + name, rows, {0, 0}, {LABEL_X, y + 6}, LABEL)
                            .AddComponent<UiText>();
        label.text = spec.label;
        label.align = UiText::Align::Left;
        auto button = [&](const std::string& op, const char* text, float x, glm::vec2 size,
                          glm::vec4 color) -> GameObject& {
            GameObject& b = At(scene, op + name, rows, {0, 0}, {x, y + 4}, size);
            // The same joined string names the object and is the operation sent to the owner, so
            // changing a spec's name changes both.
            MakeButton(b, text, op + name, owner, color);
            return b;
        };
        const std::string up(SettingsGUI::UP), down(SettingsGUI::DOWN);
        if (spec.toggle) {
            // A toggle has no separate value text: its one button sends the UP operation and fills
            // the value slot itself.
            gui.values[size_t(spec.id)] = button(up, "Off", DOWN_X, TOGGLE, TOGGLE_COLOR).ref();
            continue;
        }
        button(down, "-", DOWN_X, STEP, STEP_COLOR);
        GameObject& value =
            At(scene, "SettingValue_" + name, rows, {0, 0}, {VALUE_X, y + 6}, VALUE);
        value.AddComponent<UiText>();
        gui.values[size_t(spec.id)] = value.ref();
        button(up, "+", UP_X, STEP, STEP_COLOR);
    }
    MakeButton(At(scene, "SettingsDone", box, {1, 1}, {-12, -10}, {100, 44}), "Done",
               "CloseSettings", owner, {0.2f, 0.55f, 0.25f, 0.95f});
    gui.panel = panel.ref();
    panel.SetActive(false);
    return owner;
}
