/*
 * Writes a snapshot of the running scene into a JSON report under the keys "shell", "settings" and
 * "ads". A section whose component is absent from the scene is set to null, so a reader finds the
 * same three keys in either case. The ads section comes last because the function returns early
 * when there is no Ads component; a new section belongs before that point.
 */
#include "shell/ShellReport.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "shell/AdsBootstrap.h"
#include "shell/GUIManager.h"
#include "shell/SettingsGUI.h"
#include "ui/Ads.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace {
// Names of the objects whose UI text shows: active, with something to say,
// placed on the screen (`ui_drawn` holds only what can be pressed).
std::vector<std::string> TextsShown(const Scene& scene) {
    std::vector<std::string> names;
    for (const auto& o : scene.objects()) {
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        // The name is added once per qualifying text, so an object with two of them appears twice.
        for (const UiText* t : o->GetComponents<UiText>())
            if (t->enabled() && !t->text.empty() && UiScreenRect(*t)) names.push_back(o->name());
    }
    return names;
}
}  // namespace

void AddShellReport(const Scene& scene, nlohmann::json& report) {
    const Engine& engine = scene.engine();
    // nlohmann::json turns a braced list into an object only if every element is a pair that
    // starts with a string. One entry of another shape would make the whole list an array.
    nlohmann::json shell = {
        {"paused", GUIManager::IsPause(engine)},
        {"time_scale", engine.time.timeScale},
        {"cursor_visible", engine.input.cursorVisible},
        {"cursor_locked", engine.input.cursorLocked},
        {"pause_manager", scene.FindObjectOfType<GUIManager>() != nullptr},
        {"ui_drawn", engine.input.UiDrawn()},
        {"texts_shown", TextsShown(scene)},
    };
    const AdsBootstrap* bootstrap = scene.FindObjectOfType<AdsBootstrap>();
    // Null says there is no bootstrap in the scene, which differs from a count of 0 presses.
    shell["esc_count"] = bootstrap ? nlohmann::json(bootstrap->escapePresses) : nlohmann::json();
    report["shell"] = shell;

    // Every setting in use, by name; none outside a scene with the panel.
    if (const SettingsGUI* gui = scene.FindObjectOfType<SettingsGUI>()) {
        nlohmann::json settings = nlohmann::json::object();
        for (const PlayerSettings::Spec& spec : PlayerSettings::Specs())
            settings[spec.name] = gui->settings().Get(spec.id);
        report["settings"] = settings;
    } else {
        report["settings"] = nullptr;
    }

    const Ads* ads = Ads::Find(scene);
    if (!ads) {
        report["ads"] = nullptr;
        return;
    }
    const Ads::Counts& c = ads->counts();
    report["ads"] = {
        {"initialised_types", ads->initializedTypes()},
        {"showing", ads->showing()},
        {"shown",
         {{"interstitial", c.interstitial},
          {"skippable_video", c.skippableVideo},
          {"rewarded_video", c.rewardedVideo}}},
        {"finished", c.finished},
        {"closed_early", c.closedEarly},
        {"rewarded_finished", c.rewardedFinished},
        {"failed_shows", c.failedShows},
        {"calls", ads->calls()},
    };
}
