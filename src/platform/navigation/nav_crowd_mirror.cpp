#include "platform/navigation/nav_crowd_mirror.h"

#include <DetourCommon.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace gf {
namespace {

// The step's own figures: the most candidates its grid search returns, the items its grid
// holds per member of the crowd, and the share of an overlap one round of collisions takes
// back.
constexpr int kCandidates = 32;
constexpr int kItemsPerMember = 4;
constexpr float kCollisionResolveFactor = 0.7f;
// Detour files a cell's coordinates as shorts.
constexpr int kReach = std::numeric_limits<short>::max();

// Keeps the nearest `limit` in `out`, nearest first, as the step does: one as far as the
// farthest kept goes after it, one nearer goes before any as near as itself.
int Insert(int index, float dist, int* out, float* dists, int n, int limit) {
    if (n > 0 && dist >= dists[n - 1]) {
        if (n >= limit) return n;
        out[n] = index;
        dists[n] = dist;
        return n + 1;
    }
    int at = std::min(n, limit - 1);  // the farthest kept falls off a full list
    for (; at > 0 && dist <= dists[at - 1]; --at) {
        out[at] = out[at - 1];
        dists[at] = dists[at - 1];
    }
    out[at] = index;
    dists[at] = dist;
    return std::min(n + 1, limit);
}

// Rounded down as Detour rounds, without a call; kReach for a place beyond any grid (or not a
// number at all).
int CellOf(float v, float inv) {
    const float f = v * inv;
    if (!(std::fabs(f) < static_cast<float>(kReach))) return kReach;
    const int c = static_cast<int>(f);
    return f < static_cast<float>(c) ? c - 1 : c;
}

bool Beyond(int cell) {
    return cell >= kReach || cell <= -kReach;
}

}  // namespace

void CrowdGridMirror::Reserve(int capacity) {
    const auto members = static_cast<size_t>(capacity);
    poolSize_ = capacity * kItemsPerMember;
    items_.reserve(static_cast<size_t>(poolSize_));
    members_.resize(static_cast<size_t>(poolSize_));
    cells_.assign(std::bit_ceil(static_cast<size_t>(poolSize_) * 2), Cell{});
    usedCells_.reserve(static_cast<size_t>(poolSize_));
    at_.assign(members, Member{});
    range_.assign(members, 0.0f);
    seen_.assign(members, 0);
    search_ = 0;
}

uint32_t CrowdGridMirror::Slot(int x, int z) const {
    uint32_t h =
        (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask_;
    while (cells_[h].used && (cells_[h].x != x || cells_[h].z != z)) h = (h + 1) & mask_;
    return h;
}

bool CrowdGridMirror::Fill(dtCrowd& crowd, const std::vector<int>& members) {
    for (uint32_t c : usedCells_) cells_[c] = Cell{};
    usedCells_.clear();
    items_.clear();
    invCellSize_ = 1.0f / crowd.getGrid()->getCellSize();
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        if (members[static_cast<size_t>(i)] < 0) continue;
        const dtCrowdAgent& ag = *crowd.getAgent(i);
        const auto m = static_cast<size_t>(i);
        const float* p = ag.npos;
        const float r = ag.params.radius;
        at_[m] = {p[0], p[1], p[2], ag.params.height};
        range_[m] = ag.params.collisionQueryRange;
        const int minX = CellOf(p[0] - r, invCellSize_), maxX = CellOf(p[0] + r, invCellSize_);
        const int minZ = CellOf(p[2] - r, invCellSize_), maxZ = CellOf(p[2] + r, invCellSize_);
        if (Beyond(minX) || Beyond(maxX) || Beyond(minZ) || Beyond(maxZ)) return false;
        // Row by row, as the crowd files them, and no more than its grid holds.
        for (int z = minZ; z <= maxZ; ++z)
            for (int x = minX; x <= maxX; ++x)
                if (static_cast<int>(items_.size()) < poolSize_) items_.push_back({x, z, i, 0});
    }
    // At most half full: a table as small as this step's items allow.
    mask_ = static_cast<uint32_t>(
        std::min(cells_.size(), std::bit_ceil(std::max<size_t>(items_.size() * 2, 64))) - 1);
    for (Item& it : items_) {
        it.slot = Slot(it.x, it.z);
        Cell& c = cells_[it.slot];
        if (!c.used) {
            c.used = true, c.x = static_cast<int16_t>(it.x), c.z = static_cast<int16_t>(it.z);
            usedCells_.push_back(it.slot);
        }
        ++c.count;
    }
    uint32_t first = 0;
    for (uint32_t s : usedCells_) {
        cells_[s].first = first;
        first += cells_[s].count;
        cells_[s].count = 0;
    }
    // The crowd's grid walks a cell's members latest filed first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Cell& c = cells_[it->slot];
        members_[c.first + c.count++] = it->member;
    }
    return true;
}

int CrowdGridMirror::Neighbours(int self, int* out) {
    const auto me = static_cast<size_t>(self);
    const Member mine = at_[me];
    const float px = mine.x, py = mine.y, pz = mine.z;
    const float height = mine.height, range = range_[me];
    if (++search_ == 0) {  // a wrapped count: no member may seem seen
        std::fill(seen_.begin(), seen_.end(), 0);
        search_ = 1;
    }
    int ids[kCandidates];
    int found = 0;
    const int minX = CellOf(px - range, invCellSize_), maxX = CellOf(px + range, invCellSize_);
    const int minZ = CellOf(pz - range, invCellSize_), maxZ = CellOf(pz + range, invCellSize_);
    for (int z = minZ; z <= maxZ; ++z)
        for (int x = minX; x <= maxX; ++x) {
            const Cell& c = cells_[Slot(x, z)];
            if (!c.used) continue;
            for (uint32_t k = 0; k < c.count; ++k) {
                const int m = members_[c.first + k];
                uint32_t& seen = seen_[static_cast<size_t>(m)];
                if (seen == search_) continue;
                if (found >= kCandidates) goto searched;
                seen = search_;
                ids[found++] = m;
            }
        }
searched:
    float dists[DT_CROWDAGENT_MAX_NEIGHBOURS];
    int n = 0;
    for (int i = 0; i < found; ++i) {
        if (ids[i] == self) continue;
        const Member& o = at_[static_cast<size_t>(ids[i])];
        const float diff[3] = {px - o.x, py - o.y, pz - o.z};
        if (dtMathFabsf(diff[1]) >= (height + o.height) / 2.0f) continue;
        const float flat[3] = {diff[0], 0.0f, diff[2]};
        const float distSqr = dtVlenSqr(flat);
        if (distSqr > dtSqr(range)) continue;
        n = Insert(ids[i], distSqr, out, dists, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
    }
    return n;
}

bool AddPushAsStepped(const dtCrowdAgent& ag, int agIndex, const dtCrowdAgent& nei, int neiIndex,
                      float* disp, float& w) {
    float diff[3];
    dtVsub(diff, ag.npos, nei.npos);
    diff[1] = 0;
    float dist = dtVlenSqr(diff);
    if (dist > dtSqr(ag.params.radius + nei.params.radius)) return false;
    dist = dtMathSqrtf(dist);
    float pen = (ag.params.radius + nei.params.radius) - dist;
    if (dist < 0.0001f) {
        // On top of each other: the step parts them across their desired velocities.
        if (agIndex > neiIndex)
            dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
        else
            dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
        pen = 0.01f;
    } else {
        pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
    }
    dtVmad(disp, disp, diff, pen);
    w += 1.0f;
    return true;
}

bool PushesLeaveInPlace(const float* pos, const float* disp, float w) {
    float d[3];
    dtVcopy(d, disp);
    if (w > 0.0001f) dtVscale(d, d, 1.0f / w);
    float moved[3];
    dtVadd(moved, pos, d);
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(moved[i]) != std::bit_cast<uint32_t>(pos[i])) return false;
    return true;
}

}  // namespace gf
