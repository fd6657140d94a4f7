// The sync's test of whether a node kept its matrix since the last step.
#pragma once

#include <cstring>

#include "platform/math/math.h"

namespace gf {

/// Whether two node matrices are equal element by element, as Mat4's == tells (a NaN equals
/// nothing, -0 equals +0), four columns compared at once: the sync asks it of every collider
/// and body each step, and element by element it was sixteen compares and branches.
inline bool SameMatrix(const Mat4& x, const Mat4& y) {
    using Column = float __attribute__((vector_size(16)));
    static_assert(sizeof(Column) == sizeof(x[0]));
    const auto column = [](const Mat4& m, int c) {
        Column v;
        std::memcpy(&v, &m[c], sizeof(v));
        return v;
    };
    const auto same = (column(x, 0) == column(y, 0)) & (column(x, 1) == column(y, 1)) &
                      (column(x, 2) == column(y, 2)) & (column(x, 3) == column(y, 3));
    return (same[0] & same[1] & same[2] & same[3]) != 0;
}

}  // namespace gf
