// Content codecs for curves and gradients, so components can author them as field values
// (formats in curve.h and gradient.h). Include in the source file that describes such a field.
#pragma once

#include "platform/curves/curve.h"
#include "platform/curves/gradient.h"
#include "platform/reflect/codec.h"

namespace gf {

template <>
struct Codec<Curve> {
    static bool Read(const Json& j, Curve& out, ReadContext& ctx);
    static Json Write(const Curve& curve);
};

template <>
struct Codec<Gradient> {
    static bool Read(const Json& j, Gradient& out, ReadContext& ctx);
    static Json Write(const Gradient& gradient);
};

}  // namespace gf
