// Fuzz target: the text atlas beside a skeleton, as read before its page image is loaded. What
// it returns is checked against the promises the skeleton code relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const auto atlas = lv::skeleton::parseAtlas(text, &error);
    if (!atlas) {
        if (error.rfind("line ", 0) != 0) std::abort();  // every refusal names its line
        return 0;
    }
    if (atlas->pages.empty()) std::abort();
    for (const auto& page : atlas->pages) {
        if (page.width <= 0 || page.height <= 0) std::abort();
    }
    for (const auto& r : atlas->regions) {
        if (r.page < 0 || r.page >= int(atlas->pages.size())) std::abort();
        if (r.width < 0 || r.height < 0 || r.origWidth < 0 || r.origHeight < 0) std::abort();
        if (atlas->findRegion(r.name) == nullptr) std::abort();
    }
    return 0;
}
