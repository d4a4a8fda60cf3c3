// The game's only way out to the host app: ad-network calls on the ad SDK's class, the store
// page and exit prompt on the host activity, and the banner scale every shrinking screen applies.
// Everything is static and fire-and-forget; a host without these classes makes every call a no-op.
#pragma once

#include "engine/core/scene.h"

class AdBridge {
  public:
    static constexpr const char* kClass = "com/quillon/rorireravi";

    // Banner height in device pixels; 0 when the host has no answer.
    static int Get_Banner_Height();
    static void Show_Banner_Bottom();
    static void Hide_Banner();
    static void Show_Banner();
    static void Show_InterstitialAD();
    static void Show_interstitial_Cross_Promotion();
    static void Show_MoreGames();
    static void Show_BoxAD_Landscape_Right();
    static void Hide_BoxAD();
};

class BridgeClass : public lv::Layer {
  public:
    static void RateGame();
    static void exitGame();
    // The vertical scale that keeps a screen above the bottom banner: 1 - banner / heightY,
    // kept within (0, 1] whatever the host reports.
    static float scaleMyView();
    static void admobFullAd();

    // The banner-height text read the way a formatted stream reads an integer.
    static int parseBannerHeight(const std::string& text);
    // The scale for a banner of `banner` pixels on a frame `frameHeight` pixels high.
    static float bannerScale(int banner, float frameHeight);

  private:
    BridgeClass() = default;
};
