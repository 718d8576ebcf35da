#pragma once
#include <set>
#include <string>

#include "creatures/CreatureWorld.h"
#include "scenes/CreatureScreens.h"

// The player with the game's battle component, ball thrower, hand and
// trigger area, standing at (0, 60, 0) and looking along +z. Buttons named
// in `press` go down on the next frame.
struct BattlePlayer {
    CreatureWorld w;
    GameObject* camera = nullptr;
    std::set<std::string> press;

    BattlePlayer() {
        w.player->transform().SetPosition({0, 60, 0});
        w.engine.scene().Build([&] {
            camera = &w.engine.scene().CreateObject("Main Camera", w.player);
            camera->SetTag("MainCamera");
            camera->transform().localPosition = {0, 1.5f, 0};
            AddCreatureGameToPlayer(w.engine.scene(), *w.player, *camera);
        });
        w.engine.inputSource = [this](Input& input, int64_t) {
            for (const char* b : {"AttackRay", "Kaptoball"}) input.SetButton(b, press.count(b) > 0);
            press.clear();
        };
        w.Frame();
    }
    // Down for one frame, then up for one, so that presses in a row each go down.
    void Press(const char* button) {
        press.insert(button);
        w.Frame(2);
    }
};
