#include <gtest/gtest.h>

#include <string>

#include "ScriptedScene.h"
#include "ui/UiText.h"

// The menu hint, the pause panel's hint and the ball-ready sign speak of the
// controls in use: keys with a keyboard, buttons on a touch screen.

namespace {

std::string TextOf(ScriptedScene& game, const char* object) {
    const GameObject* o = game.scene().Find(object);
    const UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->text : std::string("(not shown)");
}

bool NamesKeys(const std::string& text) {
    for (const char* key : {"WASD", "Esc", "(Q)", "B bag", "mouse"})
        if (text.find(key) != std::string::npos) return true;
    return false;
}

TEST(InputWording, TextsSpeakOfTheControlsInUse) {
    struct Case {
        const char* what;
        bool touchFromStart;  // as --touch
        std::string finger;   // script lines: a finger on the screen
        bool touchWording;
    };
    const Case cases[] = {
        {"keyboard and mouse", false, "", false},
        {"touch screen", true, "", true},
        {"a finger on the screen once the world is up", false, "at 450 touch 640 100\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedScene game(c.finger + "at 520 tap Escape\n");
        game.engine().input.touchControlsShown = c.touchFromStart;
        game.To(500);
        const std::string ready = TextOf(game, "KaptoballReady");
        EXPECT_EQ(ready, c.touchWording ? "Ball ready" : "Ball ready (Q)");
        game.To(525);
        const std::string pauseHint = TextOf(game, "PauseHint");
        EXPECT_EQ(NamesKeys(pauseHint), !c.touchWording) << pauseHint;
        if (!c.touchWording) {
            EXPECT_NE(pauseHint.find("B bag"), std::string::npos) << pauseHint;
        }

        // The menu, on the same screen (a finger seen in the game is seen there).
        ScriptedScene menu("");
        menu.engine().LoadScene("Menu");
        menu.engine().input.touchControlsShown = c.touchWording;
        menu.To(5);
        const std::string hint = TextOf(menu, "Hint");
        EXPECT_EQ(NamesKeys(hint), !c.touchWording) << hint;
        if (!c.touchWording) {
            EXPECT_NE(hint.find("B bag"), std::string::npos) << hint;
        }
    }
}

}  // namespace
