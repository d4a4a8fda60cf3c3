// What every resource a backend makes something for (textures, programs) shares: a number that
// names it in the backends' tables, never given twice, and the notice to every renderer when it
// goes, so that each lets go of what it made for it. The resource itself keeps only what the CPU
// knows; what a backend keeps for it lives in that backend's table (renderer.h).
#pragma once

#include <cstdint>

#include "engine/core/ref.h"

namespace lv {

class RenderResource : public Ref {
  public:
    // Names this resource in every backend's table; never reused within the process.
    uint64_t resourceId() const { return resourceId_; }

  protected:
    RenderResource();
    ~RenderResource() override;

  private:
    uint64_t resourceId_;
};

}  // namespace lv
