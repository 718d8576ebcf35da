#include <gtest/gtest.h>

#include "FightScene.h"
#include "ui/UiText.h"

// A wild creature's level label grows with distance, half as large again
// far off, so the figure over a creature a few pixels tall stays readable.

namespace {

constexpr int OUT_FRAME = 1450;  // the wild creatures are out

TEST(FarLabel, ALevelLabelGrowsWithDistanceToHalfAsLargeAgain) {
    FightScene game("");
    game.To(OUT_FRAME);
    std::vector<AnimalAI*> wild = game.Wild();
    ASSERT_FALSE(wild.empty());
    AnimalAI& creature = *wild[0];
    struct Case {
        float distance, scale;
    } cases[] = {{4, 1.0f}, {8, 1.0f}, {12, 1.25f}, {16, 1.5f}, {24, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        game.PlaceInView(creature, c.distance);
        game.To(int(game.engine().time.frameCount) + 2);
        const GameObject* label = creature.text_lvl.get();
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->GetComponent<UiText>()->scale, c.scale, 0.05f);
    }
}

}  // namespace
