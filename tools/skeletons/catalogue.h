// The skeletons the game loads, each ready to be written as its JSON, atlas and page image.
#pragma once

#include <vector>

#include "skeleton_builder.h"

namespace lvgen {

std::vector<SkeletonBuilder> catalogue();

}  // namespace lvgen
