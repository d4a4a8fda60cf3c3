// Pictures of the second dress-up level: the trousers and T-shirts of its two lists, on the
// same cards as the first dress-up level's (the scenery is that level's too).
#include "tools/images/level_common_3_8.h"
#include "tools/images/registry.h"

namespace art {

namespace {

void outfits(Output& out) {
    for (int n = 1; n <= 10; ++n) {
        Canvas p(l38::kTileW, l38::kTileH);
        l38::garmentTile(p, l38::Garment::Trousers, n);
        out.png("Boy_pant_" + std::to_string(n) + ".png", p);
        Canvas t(l38::kTileW, l38::kTileH);
        l38::garmentTile(t, l38::Garment::TShirt, n);
        out.png("Boy_tshirt_" + std::to_string(n) + ".png", t);
    }
}

}  // namespace

REGISTER_ART("level8-outfits", outfits);

}  // namespace art
