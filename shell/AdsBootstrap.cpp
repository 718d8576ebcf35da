/*
 * Sets up ads when the object starts, then asks for one on every second Escape press. The object
 * outlives scene changes, so the press count carries over too.
 */
#include "shell/AdsBootstrap.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

void AdsBootstrap::Start() {
    escapePresses = 0;
    if (Ads* ads = Ads::Find(scene())) {
        ads->Confirm(AdType::SKIPPABLE_VIDEO);
        ads->Initialize(appKey, AD_TYPES);
        ads->SetAutoCache(AD_TYPES, true);
    }
    scene().DontDestroyOnLoad(gameObject());
}

void AdsBootstrap::Update() {
    if (engine().input.GetKeyDown(Key::Escape)) {
        ++escapePresses;
        engine().log.Debug("esc");
    }
    if (escapePresses == 2) {
        // Starts the count again even when no Ads is found.
        escapePresses = 0;
        if (Ads* ads = Ads::Find(scene()))
            ads->Show(AD_TYPES);  // whether it showed does not matter
    }
}
