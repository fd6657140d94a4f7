// A controller as a component setting, written as its content path under anim/ ("hero/ranged"):
//   const AnimController* rangedController = nullptr;   t.Field("RangedController",
//   &X::rangedController);
// Read through the running engine's AnimationSystem, so the file is loaded and checked once.
#pragma once

#include "platform/animation/anim_controller.h"
#include "platform/reflect/codec.h"

namespace gf {

template <>
struct Codec<const AnimController*> {
    static bool Read(const Json& j, const AnimController*& out, ReadContext& ctx);
    static Json Write(const AnimController* c) { return c ? Json(c->path) : Json(nullptr); }
};

}  // namespace gf
