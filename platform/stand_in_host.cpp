// Stand-in host handlers. The host front already writes a `host` trace line for each call; the
// log lines here say what the host did about it, as the phone's host would in its own log.
#include "platform/stand_in_host.h"

#include <algorithm>
#include <string>

#include "common/globals.h"
#include "engine/core/log.h"
#include "engine/host/local/local_host.h"
#include "host/ad_bridge.h"

DesignBox boxAdPlace(int frameHeight) {
    // The popup's backdrop (640 x 440, drawn 1.2 times at the centre) has its screen at
    // (52, 56) to (460, 384) of its picture: design x 190 to 680, y 187 to 581.
    constexpr float kScreenX = 190, kScreenY = 187, kScreenW = 490, kScreenH = 394;
    const float devicePerDesign = float(frameHeight) / 768.0f;
    float w = 300 / devicePerDesign, h = 250 / devicePerDesign;
    const float fit = std::min({1.0f, kScreenW / w, kScreenH / h});
    w *= fit;
    h *= fit;
    return {kScreenX + (kScreenW - w) / 2, kScreenY + (kScreenH - h) / 2, w, h};
}

StandInHost::StandInHost(int bannerHeight) : bannerPixels_(bannerHeight) {}

int StandInHost::bannerHeight() const {
    return bannerShown_ ? bannerPixels_ : 0;
}

void StandInHost::registerOn(lv::LocalHost& host) {
    using Args = std::span<const lv::HostValue>;
    const std::string ad = AdBridge::kClass;
    auto onVoid = [&host](const std::string& cls, const char* method, std::function<void()> fn) {
        host.add(cls, method, "()V", [fn = std::move(fn)](Args) {
            fn();
            return lv::HostValue{};
        });
    };

    host.add(ad, "Get_Banner_Height", "()Ljava/lang/String;",
             [this](Args) { return lv::HostValue(std::to_string(bannerHeight())); });
    onVoid(ad, "Show_Banner_Bottom", [this] {
        bannerShown_ = true;
        lv::log("host: bottom banner shown, %d px", bannerPixels_);
    });
    onVoid(ad, "hide_Banner", [this] {
        bannerShown_ = false;
        lv::log("host: banner hidden");
    });
    onVoid(ad, "Show_Banner", [this] {
        bannerShown_ = true;
        lv::log("host: banner shown again");
    });
    onVoid(ad, "Show_Interstitial_AD", [] { lv::log("host: interstitial ad requested"); });
    onVoid(ad, "Show_Cross_Full_AD", [] { lv::log("host: cross-promotion ad requested"); });
    onVoid(ad, "Show_More_Games", [] { lv::log("host: more-games page requested"); });
    onVoid(ad, "Show_Box_Landscape_Right", [this] {
        boxShown_ = true;
        lv::log("host: box ad shown at the right");
    });
    onVoid(ad, "Hide_Box", [this] {
        boxShown_ = false;
        lv::log("host: box ad hidden");
    });

    const std::string activity = AppActivityClassName;
    onVoid(activity, "launchMarket", [] { lv::log("host: store page requested"); });
    onVoid(activity, "popup1", [this] {
        const std::optional<bool> answer = exitPrompt_ ? exitPrompt_() : std::nullopt;
        if (!answer) {
            lv::log("host: exit prompt (no window to ask in; the game goes on)");
            return;
        }
        quitChosen_ = *answer;
        lv::log("host: exit prompt answered: %s", quitChosen_ ? "quit" : "keep playing");
    });
}
