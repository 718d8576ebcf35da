#pragma once
#include <string>

class Engine;
class GameObject;
class Scene;
struct WorldKeeping;

// The "Menu" scene: a title and the Start and Rate buttons of MenuGL, plus
// the advertising bootstrap, which then lives on through every scene. With
// `keeping`, a Continue button when a world is kept, or a line saying the
// kept world could not be read.
void BuildMenuScene(Scene& scene, WorldKeeping* keeping = nullptr);

// The advertising bootstrap (the service and AdsBootstrap) unless one survives from
// an earlier scene; the game scene makes one too when opened directly.
void EnsureAdsObject(Scene& scene);

// Store and advertising settings, shared by the menu and the rating prompt.
// The defaults live here; "store_url" and "ads_app_key" override them.
std::string StoreBaseUrl(const Engine& engine);
std::string AdsAppKey(const Engine& engine);
std::string BundleId();
