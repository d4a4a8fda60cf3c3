// Fuzz target: the host's answer to the banner-height call, the text every shrinking screen
// reads each frame. It arrives through the host front as a string, and the scale made from it
// must keep a screen on the frame, whatever the frame height.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/globals.h"
#include "engine/host/local/local_host.h"
#include "engine/trace/trace.h"
#include "host/ad_bridge.h"

namespace {

std::string g_answer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lv::trace::setCapture(false);
    auto& host = lv::host().install(std::make_unique<lv::LocalHost>());
    host.add(AdBridge::kClass, "Get_Banner_Height", "()Ljava/lang/String;",
             [](std::span<const lv::HostValue>) { return lv::HostValue(g_answer); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    g_answer.assign(reinterpret_cast<const char*>(bytes), size);
    if (AdBridge::Get_Banner_Height() != BridgeClass::parseBannerHeight(g_answer)) std::abort();
    for (const float frame : {768.0f, 720.0f, 90.0f, 1.0f, 0.0f}) {
        heightY = frame;
        const float scale = BridgeClass::scaleMyView();
        if (!(scale > 0.0f && scale <= 1.0f)) std::abort();
    }
    return 0;
}
