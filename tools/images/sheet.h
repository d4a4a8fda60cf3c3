// The contact sheet: every picture the generator made, shrunk onto one PNG over a checkerboard
// (so transparent outlines show) and labelled with its name and size, for looking them over.
#pragma once

#include <string>

#include "tools/images/registry.h"

namespace art {

bool writeContactSheet(const Output& out, const std::string& file);

}  // namespace art
