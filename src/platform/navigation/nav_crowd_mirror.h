// Two pieces of Detour's crowd step worked out beforehand, the way the step works them out,
// float for float: which neighbours each member gets, and how far they push it. The search for
// members to spare (nav_crowd_rest.cpp) uses them to tell what the step will do to one. The
// grid answers as Detour's own grid of members does (the same cells, the same order, the same
// cap on candidates) from plain arrays, at a fraction of the cost; the crowd's rest test
// compares a spared crowd with a stepped one bit for bit, so a Detour that steps otherwise
// fails it.
#pragma once

#include <DetourCrowd.h>

#include <cstdint>
#include <vector>

namespace gf {

class CrowdGridMirror {
public:
    /// Room for a crowd of `capacity` members, so that filling allocates nothing.
    void Reserve(int capacity);
    /// Every active member at its place now, as the step will file them in its grid: those
    /// whose entry in `members` (by crowd index) is not negative, which must be every active
    /// one. False when a member lies beyond the grid's reach (the neighbours are unknown then).
    bool Fill(dtCrowd& crowd, const std::vector<int>& members);
    /// The neighbours the step gives member `self` (crowd indices, nearest first, at most
    /// DT_CROWDAGENT_MAX_NEIGHBOURS).
    int Neighbours(int self, int* out);

private:
    struct Item {
        int x, z, member;
        uint32_t slot;
    };
    struct Cell {  // small, for the table to stay in the cache
        int16_t x = 0, z = 0;
        uint32_t first = 0;
        uint16_t count = 0;
        bool used = false;
    };
    uint32_t Slot(int x, int z) const;

    float invCellSize_ = 0.0f;
    int poolSize_ = 0;
    std::vector<Item> items_;
    std::vector<Cell> cells_;  // open addressing, the first mask_ + 1 of them this step
    uint32_t mask_ = 0;
    std::vector<uint32_t> usedCells_;
    std::vector<int> members_;  // by cell, each cell's members latest filed first
    struct Member {
        float x, y, z, height;
    };
    // Each member as the search reads it, its range, and the search that last saw it.
    std::vector<Member> at_;
    std::vector<float> range_;
    std::vector<uint32_t> seen_;
    uint32_t search_ = 0;
};

/// Adds the push of `nei` on `ag` to `disp` and `w` as a round of the step's collisions does;
/// false (nothing added) when they stand too far apart to push.
bool AddPushAsStepped(const dtCrowdAgent& ag, int agIndex, const dtCrowdAgent& nei, int neiIndex,
                      float* disp, float& w);

/// Whether a round's pushes, summed in `disp` and `w`, leave `pos` as it is, bit for bit.
bool PushesLeaveInPlace(const float* pos, const float* disp, float w);

}  // namespace gf
