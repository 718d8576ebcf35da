#pragma once
#include <string>

#include "engine/Component.h"
#include "ui/Ads.h"

// Brings the advertising service up once, when the app starts, and stays
// alive across scene loads; every second Escape (back button) press shows an ad.
class AdsBootstrap : public Component {
public:
    static constexpr int AD_TYPES =
        AdType::INTERSTITIAL | AdType::SKIPPABLE_VIDEO | AdType::REWARDED_VIDEO;  // 131

    // Scene data.
    std::string appKey;
    // Escape presses since the last ad.
    int escapePresses = 0;

    void Start() override;
    void Update() override;
};
