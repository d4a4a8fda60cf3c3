// Pictures of the second dress-up level: the trousers and T-shirts of its two lists, on the
// same cards as the first dress-up level's (the scenery is that level's too).
#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

void outfits(Output& out) {
    l38::garmentList(out, l38::Garment::Trousers, "Boy_pant_");
    l38::garmentList(out, l38::Garment::TShirt, "Boy_tshirt_");
}

}  // namespace

REGISTER_ART("level8-outfits", outfits);

}  // namespace art
