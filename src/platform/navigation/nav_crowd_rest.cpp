// Agents at rest are spared the crowd's step. A level holds its other areas' guards standing idle
// far from the fight, and most of a packed fight's ring stands too (idle beyond its detection
// range, striking, halted); the crowd would otherwise work each of them through the whole step
// (neighbours, walls, collisions, the move along the mesh) every frame, only to leave it where
// it stood. Such an agent is marked not walking for the step: Detour skips its own work and
// nothing else, for it stays in the crowd's list and grid, a neighbour to the others exactly as
// before, and is marked walking again afterwards.
//
// This is exact, not an approximation: an agent is spared only when the step could not have
// changed it. It has no target and no velocity, desired or actual, so only the pushes of the
// neighbours the step gives it could move it before the crowd's final move along the mesh; and
// that final move is known to leave it in place, for it did so in an earlier step from this
// very place and polygon. It is held only when its neighbours, found beforehand as the step
// will find them (nav_crowd_mirror.h), leave it in place: one held still too pushes it by what
// the step works out from where both stand (in a ring that has come to rest, nothing once
// rounded, or nothing at all when the step does not see the overlap past its cap), and one
// that may move must stay out of its reach. How near a member may come is bounded from above:
// it goes no further in a step than its speed after a step's acceleration carries it, plus the
// crowd's four rounds of pushing apart, each moving it at most 0.35 of its radius and the
// largest radius (Detour pushes by half the overlap, times 0.7, averaged over the touching
// neighbours), or 0.01 of its desired speed when two agents stand on the same point.
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/navigation/navigation_impl.h"

namespace gf {
namespace {

// Detour's rounds of pushing overlapping agents apart in a step, and the most one round moves
// an agent per metre of the radii of it and its neighbour.
constexpr int kPushRounds = 4;
constexpr float kPushPerRadius = 0.35f;
constexpr float kCoincidentPush = 0.01f;
// Room kept over the bound, far beyond any rounding in the distances compared.
constexpr float kMargin = 0.01f;
// Steps a crowd with few agents to spare goes unsearched (a quarter of a second at 60 steps),
// and how many members a search must find one to spare among for the next step's search.
constexpr int kIdleSearchWait = 15;
constexpr size_t kWorthSearching = 16;
// A cell and the eight around it, its own first.
constexpr std::pair<int, int> kAround[] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                           {1, 0}, {-1, 1},  {0, 1},  {1, 1}};

bool SameBits(const float* a, const float* b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}

bool Zero(const float* v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

float Length(const float* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Nothing in the step moves it but a push: no target to steer to, and no velocity to keep.
bool AtRest(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           Zero(ag.vel) && Zero(ag.dvel);
}

// Where the crowd's next step can be sure to leave it: the final move along the mesh starts
// from its corridor, one polygon long and at its position, as it does after every step
// without a target.
bool Settled(const dtCrowdAgent& ag) {
    return ag.corridor.getPathCount() == 1 && SameBits(ag.corridor.getPos(), ag.npos);
}

// Whether `o` may come within touching distance of `e` this step: with its radius alone if it
// is held still, with its reach if it may move.
bool CanTouch(const RestEntry& o, const RestEntry& e) {
    const float near = e.radius + (o.held ? o.radius + kMargin : o.reach);
    const float ox = o.x - e.x, oz = o.z - e.z;
    return ox * ox + oz * oz <= near * near;
}

int CellOf(float x, float perCell) {
    const float f = x * perCell;
    const int c = static_cast<int>(f);
    return f < static_cast<float>(c) ? c - 1 : c;  // rounded down
}

uint32_t CellHash(int x, int z, uint32_t mask) {
    return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask;
}

}  // namespace

void NavigationImpl::ForgetRests() {
    for (AgentState* s : agents) s->restKnown = false;
    restSearchWait = 0;
}

void NavigationImpl::SpareResting(float dt) {
    stats.sparedLastStep = 0;
    if (!spareResting) return;
    if (restSearchWait > 0) {
        --restSearchWait;
        return;
    }
    rest.clear();
    float largest = 0.0f;
    bool anyAtRest = false;
    auto add = [&](int index, AgentState* s) {
        const dtCrowdAgent& ag = *crowd->getAgent(index);
        RestEntry& e = rest.emplace_back();
        e.ag = &ag;
        e.x = ag.npos[0];
        e.z = ag.npos[2];
        e.radius = ag.params.radius;
        e.index = index;
        e.agent = s;
        e.held = s && AtRest(ag);
        anyAtRest |= e.held;
        largest = std::max(largest, e.radius);
    };
    for (AgentState* s : agents)
        if (s->crowdIndex >= 0) add(s->crowdIndex, s);
    if (!anyAtRest) {
        restSearchWait = kIdleSearchWait;
        return;
    }
    for (ObstacleState* o : obstacles)
        if (o->crowdIndex >= 0) add(o->crowdIndex, nullptr);

    // How near each may come this step, were it not held still.
    float widest = 0.0f;
    for (RestEntry& e : rest) {
        const dtCrowdAgent& ag = *e.ag;
        float desired = ag.params.maxSpeed;
        float speed = std::max(ag.params.maxAcceleration, 0.0f) * dt;
        if (!e.held) {  // at rest, it has no velocity of either kind and no target
            desired = std::max(desired, Length(ag.dvel));
            if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
                desired = std::max(desired, Length(ag.targetPos));
            speed += Length(ag.vel);
        }
        const float push =
            std::max(kPushPerRadius * (e.radius + largest), kCoincidentPush * desired);
        e.reach = e.radius + speed * dt + kPushRounds * push + kMargin;
        widest = std::max(widest, e.reach);
    }

    std::fill(restOf.begin(), restOf.end(), -1);
    for (size_t i = 0; i < rest.size(); ++i)
        restOf[static_cast<size_t>(rest[i].index)] = static_cast<int>(i);

    // Where most of those at rest stand apart (a level's guards), one that nobody could touch
    // this step is held without looking further, from a grid of cells as wide as the farthest
    // anyone reaches to another's edge: whoever could touch it lies in its cell or the eight
    // around it (a hundredth wider, so that rounding never puts two within reach two cells
    // apart). Where most touch (a packed ring) that look would only come before the closer one.
    const bool touchFirst = restTouchFirst;
    uint32_t mask = 0;
    if (touchFirst) {
        const float perCell = 1.0f / (std::max(widest + largest, 0.5f) * 1.01f);
        mask = std::bit_ceil(static_cast<uint32_t>(rest.size()) * 2u) - 1u;
        restHeads.assign(mask + 1u, -1);
        restNext.resize(rest.size());
        for (size_t i = 0; i < rest.size(); ++i) {
            RestEntry& e = rest[i];
            e.cellX = CellOf(e.x, perCell);
            e.cellZ = CellOf(e.z, perCell);
            int& head = restHeads[CellHash(e.cellX, e.cellZ, mask)];
            restNext[i] = head;
            head = static_cast<int>(i);
        }
    }
    // Who could touch entry i this step: nobody, only others held still (counting with their
    // radius alone), or one that may move. The cells around it are looked through, its own
    // first, until one that may move is found.
    enum class Touch { Nobody, Held, Moving };
    auto touchable = [&](size_t i) {
        const RestEntry& e = rest[i];
        Touch touch = Touch::Nobody;
        for (const auto& [dx, dz] : kAround)
            for (int j = restHeads[CellHash(e.cellX + dx, e.cellZ + dz, mask)]; j >= 0;
                 j = restNext[static_cast<size_t>(j)]) {
                const RestEntry& o = rest[static_cast<size_t>(j)];
                if (static_cast<size_t>(j) == i || o.cellX != e.cellX + dx ||
                    o.cellZ != e.cellZ + dz)
                    continue;
                if (!CanTouch(o, e)) continue;
                if (!o.held) return Touch::Moving;
                touch = Touch::Held;
            }
        return touch;
    };
    // Whether the pushes of the neighbours the step gives it leave it in place: each either
    // held too, its push worked out as the step works it out from where both stand, or never
    // near enough to push. The neighbours are found as the step will find them, once a step.
    bool filled = false, fillable = true;
    int touched = 0;  // in the first round: held ones some neighbour touches
    auto pushedNowhere = [&](RestEntry& e, bool firstRound) {
        if (e.nneis < 0) {
            if (!filled) filled = true, fillable = restGrid.Fill(*crowd, restOf);
            if (!fillable) return false;
            e.nneis = restGrid.Neighbours(e.index, e.neis);
        }
        const dtCrowdAgent& ag = *e.ag;
        float disp[3] = {0.0f, 0.0f, 0.0f};
        float w = 0.0f;
        bool touching = false, reached = false;
        for (int k = 0; k < e.nneis && !reached; ++k) {
            const int of = restOf[static_cast<size_t>(e.neis[k])];
            if (of < 0) return false;
            const RestEntry& o = rest[static_cast<size_t>(of)];
            const bool touches = CanTouch(o, e);
            touching |= touches;
            if (o.held)
                AddPushAsStepped(ag, e.index, *o.ag, o.index, disp, w);
            else
                reached = touches;  // one out of reach never comes within the sum of their radii
        }
        if (firstRound && touching) ++touched;
        return !reached && PushesLeaveInPlace(ag.npos, disp, w);
    };
    // Where those at rest stand apart, one that may move within reach lets it go at once:
    // the closer look would seldom find it hidden from the step.
    auto stays = [&](size_t i, bool firstRound) {
        if (!touchFirst) return pushedNowhere(rest[i], firstRound);
        const Touch touch = touchable(i);
        if (touch == Touch::Nobody) return true;
        if (firstRound) ++touched;
        return touch == Touch::Held && pushedNowhere(rest[i], false);
    };
    // Held: at rest, and untouched or pushed nowhere. One let go may move, so those still held
    // are looked at again until none is let go.
    int held = 0, candidates = 0;
    bool letGo = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (!rest[i].held) continue;
        ++candidates;
        if (stays(i, true))
            ++held;
        else
            rest[i].held = false, letGo = true;
    }
    while (letGo && held > 0) {
        letGo = false;
        for (size_t i = 0; i < rest.size(); ++i)
            if (rest[i].held && !stays(i, false)) rest[i].held = false, letGo = true, --held;
    }
    // A crowd with few to spare (one whose standers are jostled) is searched again only some
    // steps later: the search reads every member's record, and not sparing is always exact.
    if (static_cast<size_t>(held) * kWorthSearching < rest.size()) restSearchWait = kIdleSearchWait;
    if (candidates > 0) restTouchFirst = touched * 2 < candidates;

    for (const RestEntry& e : rest) {
        if (!e.held) continue;
        AgentState& s = *e.agent;
        dtCrowdAgent& ag = *crowd->getEditableAgent(e.index);
        if (s.restKnown && Settled(ag) && SameBits(ag.npos, Ptr(s.restAt)) &&
            ag.corridor.getFirstPoly() == s.restPoly) {
            ag.state = DT_CROWDAGENT_STATE_INVALID;  // Detour passes over all but walkers
            spared.push_back(e.index);
        } else if (Settled(ag)) {
            // Stepped as usual, and watched: left where it stood, it may be spared from now on.
            s.restAt = FromDt(ag.npos);
            s.restPoly = ag.corridor.getFirstPoly();
            probed.push_back(&s);
        }
    }
    stats.sparedLastStep = static_cast<int>(spared.size());
}

void NavigationImpl::WakeSpared(float dt) {
    for (int index : spared) {
        dtCrowdAgent& ag = *crowd->getEditableAgent(index);
        ag.state = DT_CROWDAGENT_STATE_WALKING;
        ag.targetReplanTime += dt;  // the one thing the step does to every walker at rest
    }
    for (AgentState* s : probed) {
        const dtCrowdAgent& ag = *crowd->getAgent(s->crowdIndex);
        s->restKnown = AtRest(ag) && Settled(ag) && SameBits(ag.npos, Ptr(s->restAt)) &&
                       ag.corridor.getFirstPoly() == s->restPoly;
    }
    spared.clear();
    probed.clear();
}

void NavigationImpl::ForeseeNeighbours() {
    constexpr size_t kRow = DT_CROWDAGENT_MAX_NEIGHBOURS + 1;  // a count, then the neighbours
    // The members as the search for agents to spare takes them, ours and the obstacles; one
    // the crowd holds besides would be foreseen wrongly for its neighbours, and counted so.
    std::fill(restOf.begin(), restOf.end(), -1);
    for (const AgentState* s : agents)
        if (s->crowdIndex >= 0) restOf[static_cast<size_t>(s->crowdIndex)] = 0;
    for (const ObstacleState* o : obstacles)
        if (o->crowdIndex >= 0) restOf[static_cast<size_t>(o->crowdIndex)] = 0;
    for (int i = 0; i < crowd->getAgentCount(); ++i)
        if (crowd->getAgent(i)->active != (restOf[static_cast<size_t>(i)] >= 0))
            ++stats.neighboursForeseen, ++stats.neighboursMisforeseen;
    const bool filled = restGrid.Fill(*crowd, restOf);
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        const dtCrowdAgent& ag = *crowd->getAgent(i);
        int* row = &foreseen[static_cast<size_t>(i) * kRow];
        row[0] = filled && ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING
                     ? restGrid.Neighbours(i, row + 1)
                     : -1;
    }
}

void NavigationImpl::CompareNeighbours() {
    constexpr size_t kRow = DT_CROWDAGENT_MAX_NEIGHBOURS + 1;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        const int* row = &foreseen[static_cast<size_t>(i) * kRow];
        if (row[0] < 0) continue;
        const dtCrowdAgent& ag = *crowd->getAgent(i);
        bool same = ag.nneis == row[0];
        for (int k = 0; same && k < ag.nneis; ++k) same = ag.neis[k].idx == row[1 + k];
        ++stats.neighboursForeseen;
        stats.neighboursMisforeseen += !same;
    }
}

}  // namespace gf
