#include <gtest/gtest.h>

#include <string>

#include "ScriptedScene.h"
#include "character/InventoryGUI.h"
#include "creatures/Bag.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "ui/UiText.h"

// The bag in the real game scene from the keyboard: B opens and closes its
// kind list, one panel at a time has the pointer, and a kind button says
// who came out (the list shuts) or why nobody did (it stays open). The player stands on seed 1's
// plain from frame 400.

namespace {

using creature::Shown;

std::string At(int frame, const std::string& action) {
    return "at " + std::to_string(frame) + " " + action + "\n";
}

struct BagState {
    bool listOpen, inventoryOpen, pointerFree;
};

BagState Read(ScriptedScene& game) {
    const Bag* bag = game.scene().FindObjectOfType<Bag>();
    const InventoryGUI* inventory = game.scene().FindObjectOfType<InventoryGUI>();
    const Input& input = game.engine().input;
    return {Shown(bag->kindList.get()), inventory->show,
            input.cursorVisible && !input.cursorLocked};
}

TEST(BagPanel, BOpensAndClosesTheListAndOnePanelAtATimeHasThePointer) {
    struct Case {
        const char* what;
        std::string script;
        BagState after;
    };
    const Case cases[] = {
        {"B with the pointer locked", At(410, "tap B"), {true, false, true}},
        {"B twice", At(410, "tap B") + At(420, "tap B"), {false, false, false}},
        {"B while paused", At(410, "tap Escape") + At(420, "tap B"), {false, false, true}},
        {"E over the open list", At(410, "tap B") + At(420, "tap E"), {true, false, true}},
        {"E over the list, then its Close",
         At(410, "tap B") + At(420, "tap E") + At(425, "click CloseBag"),
         {false, false, false}},
        {"B over the open inventory", At(410, "tap E") + At(420, "tap B"), {true, false, true}},
        {"B over the inventory, then B again",
         At(410, "tap E") + At(420, "tap B") + At(430, "tap B"),
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedScene game(c.script);
        game.To(450);
        const BagState s = Read(game);
        EXPECT_EQ(s.listOpen, c.after.listOpen);
        EXPECT_EQ(s.inventoryOpen, c.after.inventoryOpen);
        EXPECT_EQ(s.pointerFree, c.after.pointerFree);
    }
}

TEST(BagPanel, AKindButtonSaysWhoCameOutOrWhyNobodyDid) {
    struct Case {
        const char* what;
        std::string script;
        int companions;
        std::string message;  // empty: none shows
        bool listOpen;        // open to try again after a refusal, shut after a pick
    };
    const std::string openAndPick = At(410, "tap B") + At(415, "click ButtonZibbit");
    const std::string out = Bag::OutText("Zibbit");
    const std::string noGround(Bag::NO_GROUND_MESSAGE);
    const Case cases[] = {
        {"looking at the sky", At(405, "look 0 18") + openAndPick, 0, noGround, true},
        {"looking at the ground nearby", At(405, "look 0 -60") + openAndPick, 1, out, false},
        {"picked again with the companion out: it is replaced",
         At(405, "look 0 -60") + openAndPick + At(420, "tap B") + At(425, "click ButtonZibbit"), 1,
         out, false},
        {"picked again with the companion out, looking at the sky",
         At(405, "look 0 -60") + openAndPick + At(420, "look 0 36") + At(422, "tap B") +
             At(425, "click ButtonZibbit"),
         1, noGround, true},
        {"the line goes after a while", At(405, "look 0 -60") + openAndPick, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedScene game(c.script);
        // The line lasts its seconds from the press at 415 or 425.
        game.To(c.message.empty() ? 415 + int(Bag::MESSAGE_SECONDS * 60) + 20 : 440);
        EXPECT_EQ(game.scene().FindGameObjectsWithTag("Zibbit").size(), size_t(c.companions));
        const Bag* bag = game.scene().FindObjectOfType<Bag>();
        const GameObject* line = bag->text_message.get();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->activeInHierarchy(), !c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(line->GetComponent<UiText>()->text, c.message);
        }
        EXPECT_EQ(Shown(bag->kindList.get()), c.listOpen);
    }
}

}  // namespace
