// The global z of drawing, set by the tree walk and read by the renderer (see draw_order.h).
#include "engine/core/draw_order.h"

namespace lv {
namespace {
float g_globalZ = 0;
}  // namespace

float currentGlobalZ() {
    return g_globalZ;
}
void setCurrentGlobalZ(float z) {
    g_globalZ = z;
}

}  // namespace lv
