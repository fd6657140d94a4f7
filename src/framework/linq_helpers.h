// A uniformly random selection without repetition, in random order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/random/random.h"

namespace gf {

struct LinqHelpers {
    /// Gives every element a fresh random 128-bit key, sorts by the keys and takes the first
    /// `elementsCount` (all of them when the list is shorter; none for a count of 0 or less).
    template <class Sequence>
    static auto GetRandomElements(const Sequence& list, int elementsCount, Random& random) {
        using T = std::decay_t<decltype(*std::begin(list))>;
        std::vector<std::pair<Uuid128, const T*>> keyed;
        keyed.reserve(std::size(list));
        for (const auto& e : list) keyed.emplace_back(random.NewUuid(), &e);
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        const size_t n =
            elementsCount <= 0 ? 0 : std::min(keyed.size(), static_cast<size_t>(elementsCount));
        std::vector<T> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(*keyed[i].second);
        return out;
    }
};

}  // namespace gf
