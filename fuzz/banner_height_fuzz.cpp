// Fuzz target: the host's answer to the banner-height call, the text every shrinking screen
// reads each frame. On the desktop it arrives through the host front as it is; on a phone as the
// VM's modified UTF-8, decoded first. The scale made from it keeps a screen on the frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/globals.h"
#include "engine/host/jni/modified_utf8.h"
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
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    // The phone's way: the decoded text goes back to the VM unchanged and never holds a NUL byte
    // there, which would cut it short.
    const std::string decoded = lv::jni::fromModifiedUtf8(input);
    const std::string toVm = lv::jni::toModifiedUtf8(decoded);
    if (toVm.find('\0') != std::string::npos || lv::jni::fromModifiedUtf8(toVm) != decoded)
        std::abort();
    BridgeClass::parseBannerHeight(decoded);

    g_answer.assign(input);
    if (AdBridge::Get_Banner_Height() != BridgeClass::parseBannerHeight(g_answer)) std::abort();
    for (const float frame : {768.0f, 720.0f, 90.0f, 1.0f, 0.0f}) {
        heightY = frame;
        const float scale = BridgeClass::scaleMyView();
        if (!(scale > 0.0f && scale <= 1.0f)) std::abort();
    }
    return 0;
}
