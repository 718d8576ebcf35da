#pragma once

class GameObject;
class Scene;

// The settings panel over the whole screen (the menu's and the pause
// panel's): a scrolling list with a row per setting, "-" and "+" (or one
// On/Off button) beside each value, and a Done button. Returns the object
// that answers "OpenSettings".
GameObject& BuildSettingsPanel(Scene& scene);
