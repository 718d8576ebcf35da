#pragma once
#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/PlayerSettings.h"

class GameObject;

// The settings panel, opened from the menu and the pause panel: each row
// steps one setting, which is stored at once and applied at once. When it
// starts it reads the saved settings over the defaults and applies them;
// what the command line set for this run (view distance, volume) wins.
// Opened from the pause panel it closes when the game resumes.
class SettingsGUI : public Component {
public:
    Ref<GameObject> panel;  // scene data: shown while open
    // Scene data: per setting, the label showing its value (a text or a toggle button).
    std::array<Ref<GameObject>, PlayerSettings::COUNT> values;

    // Panel buttons send these, with the setting's name after the prefix.
    static constexpr std::string_view UP = "SettingUp_";
    static constexpr std::string_view DOWN = "SettingDown_";

    const PlayerSettings& settings() const { return settings_; }
    // Sets, stores and applies one setting (clamped) and shows it.
    void Change(PlayerSettings::Id id, int value);
    void Open();
    void Close();
    bool open() const;

    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name) override;

private:
    void ShowValues();
    PlayerSettings settings_;
    bool openedPaused_ = false;
};
