// Host calls of the bridge, through engine/host. The banner height is asked every frame, so that
// call is quiet (no trace line).
#include "host/ad_bridge.h"

#include <sstream>

#include "common/globals.h"
#include "engine/host/host.h"

namespace {

void callAd(const char* method) {
    lv::host().callStaticVoid(AdBridge::kClass, method, "()V");
}

}  // namespace

int AdBridge::Get_Banner_Height() {
    const std::string text = lv::host().callStaticString(
        kClass, "Get_Banner_Height", "()Ljava/lang/String;", {}, lv::HostTrace::Quiet);
    return BridgeClass::parseBannerHeight(text);
}

void AdBridge::Show_Banner_Bottom() {
    callAd("Show_Banner_Bottom");
}
void AdBridge::Hide_Banner() {
    callAd("hide_Banner");
}
void AdBridge::Show_Banner() {
    callAd("Show_Banner");
}
void AdBridge::Show_InterstitialAD() {
    callAd("Show_Interstitial_AD");
}
void AdBridge::Show_interstitial_Cross_Promotion() {
    callAd("Show_Cross_Full_AD");
}
void AdBridge::Show_MoreGames() {
    callAd("Show_More_Games");
}
void AdBridge::Show_BoxAD_Landscape_Right() {
    callAd("Show_Box_Landscape_Right");
}
void AdBridge::Hide_BoxAD() {
    callAd("Hide_Box");
}

void BridgeClass::RateGame() {
    lv::host().callStaticVoid(AppActivityClassName, "launchMarket", "()V");
}

void BridgeClass::exitGame() {
    lv::host().callStaticVoid(AppActivityClassName, "popup1", "()V");
}

void BridgeClass::admobFullAd() {
    AdBridge::Show_InterstitialAD();
}

int BridgeClass::parseBannerHeight(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value)) return 0;
    return value;
}

float BridgeClass::bannerScale(int banner, float frameHeight) {
    // A negative height, a banner as tall as the frame or taller, or an unknown frame height
    // would shrink a screen to nothing or flip it; the host's answer is then not believable and
    // the screen keeps its full height.
    if (banner <= 0 || !(frameHeight > 0) || float(banner) >= frameHeight) return 1.0f;
    return 1.0f - float(banner) / frameHeight;
}

float BridgeClass::scaleMyView() {
    return bannerScale(AdBridge::Get_Banner_Height(), heightY);
}
