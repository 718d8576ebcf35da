#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "scenes/SceneData.h"
#include "shell/PauseGUI.h"
#include "shell/ShellFixture.h"
#include "ui/UiButton.h"

namespace {

// The pause panel's sound button steps the volume down and round, shows it
// and keeps it for the next run.
TEST(SoundSetting, ThePauseButtonStepsTheVolumeAndKeepsIt) {
    ShellFixture f;
    RegisterScenes(f.engine);
    f.engine.LoadScene("Game");
    f.Frames(3);
    f.Tap(Key::Escape);
    GameObject* button = f.engine.scene().Find("SoundButton");
    ASSERT_NE(button, nullptr) << "the pause panel shows it";
    const auto label = [&] { return button->GetComponent<UiButton>()->label; };
    EXPECT_EQ(label(), "Sound: 100%");
    struct Step {
        const char* label;
        float volume;
        int saved;
    } steps[] = {{"Sound: 50%", 0.5f, 50}, {"Sound: off", 0.0f, 0}, {"Sound: 100%", 1.0f, 100}};
    for (const Step& s : steps) {
        f.Click("SoundButton");
        EXPECT_EQ(label(), s.label);
        EXPECT_FLOAT_EQ(f.engine.audio.volume(), s.volume);
        EXPECT_EQ(f.engine.keys.GetInt(PauseGUI::VOLUME_KEY), s.saved);
    }
    // In between steps a volume set elsewhere goes to the next step below it.
    EXPECT_EQ(PauseGUI::NextVolume(70), 50);
    EXPECT_EQ(PauseGUI::NextVolume(0), 100);
}

TEST(SoundSetting, ANewRunTakesTheSavedVolumeUnlessTheFlagSaysOtherwise) {
    // The first run turns the sound off in the pause panel.
    GameProcess first("sound-setting", "--headless --scene Game --frames 20",
                      "at 5 tap Escape\nat 8 click SoundButton\nat 10 click SoundButton\n");
    ASSERT_EQ(first.Wait(), 0) << first.output();
    EXPECT_EQ(first.Report()["sounds"]["volume"], 0.0);
    const std::string data = (first.dir() / "data").string();
    // Same data directory, no flag: still off. With the flag: the flag.
    for (auto [args, volume] : {std::pair{"", 0.0}, std::pair{"--volume 30", 0.3}}) {
        GameProcess next("sound-setting-next",
                         std::string("--headless --frames 2 --data-dir ") + data + " " + args);
        ASSERT_EQ(next.Wait(), 0) << next.output();
        EXPECT_NEAR(next.Report()["sounds"]["volume"].get<double>(), volume, 1e-6) << args;
    }
}

}  // namespace
