// Pictures of the second dress-up level: the trousers and T-shirts of its two lists, on the
// same cards as the first dress-up level's (the scenery is that level's too).
#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

void outfits(Output& out) {
    // Level 8 stands its left pictures on their panel's centre, its right ones 10 left of it.
    l38::garmentList(out, l38::Garment::Trousers, "Boy_pant_", 0);
    l38::garmentList(out, l38::Garment::TShirt, "Boy_tshirt_", 10);
}

}  // namespace

REGISTER_ART("level8-outfits", outfits);

}  // namespace art
