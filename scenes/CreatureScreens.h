#pragma once

class GameObject;
class Scene;

// The creature game's screen objects, built in code and wired to their
// components: the bag (panels, kind list, offers) on its own object, and
// the battle and ball messages of the player's components.
GameObject& BuildBagScreen(Scene& scene, GameObject& camera);
// Adds the battle component, the ball thrower, the hand and the player's
// trigger area to `player`, with their on-screen messages.
void AddCreatureGameToPlayer(Scene& scene, GameObject& player, GameObject& camera);
