#include "shell/SettingsGUI.h"

#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UiButton.h"
#include "ui/UiText.h"

namespace {
using Id = PlayerSettings::Id;
constexpr float PERCENT = 100.0f;

int Percent(float fraction) { return int(fraction * PERCENT + 0.5f); }

std::optional<Id> Named(std::string_view name) {
    for (const PlayerSettings::Spec& spec : PlayerSettings::Specs())
        if (name == spec.name) return spec.id;
    return std::nullopt;
}
}  // namespace

void SettingsGUI::Start() {
    Engine& e = engine();
    // A frame-paced run (a replay, a test, a report) makes the same world on
    // every machine: the machine's speed chooses no default there.
    const bool replay = e.settings().pacing == WorldPacing::Frames;
    settings_ = PlayerSettings::Defaults(e.input.touchControlsShown,
                                         replay ? 0 : std::thread::hardware_concurrency());
    settings_.Load(e.keys);
    // The runner has settled the volume (its flag over the saved key), and a
    // view distance given on the command line holds for this run.
    settings_.Set(Id::Volume, Percent(e.audio.volume()));
    const PlayerSettings::Spec& view = PlayerSettings::SpecOf(Id::ViewDistance);
    if (const std::optional<int> given = e.settings().viewDistance)
        settings_.Set(Id::ViewDistance, std::clamp(*given, view.lo, view.hi));
    if (const std::optional<int> given = e.settings().horizon) settings_.Set(Id::Horizon, *given);
    settings_.Apply(scene());
    ShowValues();
}

void SettingsGUI::Change(Id id, int value) {
    settings_.Set(id, value);
    settings_.Store(engine().keys, id);
    settings_.Apply(scene());
    ShowValues();
}

void SettingsGUI::ShowValues() {
    for (const PlayerSettings::Spec& spec : PlayerSettings::Specs()) {
        GameObject* o = values[size_t(spec.id)].get();
        if (!o) continue;
        const std::string text = settings_.ValueText(spec.id);
        if (auto* t = o->GetComponent<UiText>()) t->text = text;
        if (auto* b = o->GetComponent<UiButton>()) b->label = text;
    }
}

void SettingsGUI::Open() {
    // The sound button of the pause panel may have moved the volume since.
    settings_.Set(Id::Volume, Percent(engine().audio.volume()));
    ShowValues();
    openedPaused_ = engine().time.IsPaused();
    if (GameObject* p = panel.get()) p->SetActive(true);
}

void SettingsGUI::Close() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

bool SettingsGUI::open() const {
    const GameObject* p = panel.get();
    return p && p->activeSelf();
}

void SettingsGUI::Update() {
    if (open() && openedPaused_ && !engine().time.IsPaused()) Close();
}

bool SettingsGUI::OnMessage(std::string_view name) {
    if (name == "OpenSettings") {
        Open();
        return true;
    }
    if (name == "CloseSettings") {
        Close();
        return true;
    }
    for (auto [prefix, direction] : {std::pair{UP, 1}, std::pair{DOWN, -1}}) {
        if (!name.starts_with(prefix)) continue;
        const std::optional<Id> id = Named(name.substr(prefix.size()));
        if (!id) return false;
        PlayerSettings stepped = settings_;
        Change(*id, stepped.Step(*id, direction));
        return true;
    }
    return false;
}
