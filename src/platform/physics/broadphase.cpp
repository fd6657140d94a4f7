// The physics world's broadphase: Bullet's tree broadphase, counting its changes and searching
// a still solid's pairs among the objects that can pair with it only.
#include <algorithm>
#include <cstdint>

#include "platform/physics/physics_world_impl.h"

namespace gf {
namespace {

bool StillSolid(const btBroadphaseProxy& p) {
    return (p.m_collisionFilterGroup & kStillSolid) != 0;
}

// Up to this many movers a still solid's bounds are compared with each in a row; a world with
// more (a heap of loose crates) leaves the search to Bullet's trees, which find the same pairs.
constexpr size_t kMoversInARow = 64;

}  // namespace

btBroadphaseProxy* CountingBroadphase::createProxy(const btVector3& aabbMin,
                                                   const btVector3& aabbMax, int shapeType,
                                                   void* userPtr, int group, int mask,
                                                   btDispatcher* dispatcher) {
    ++revision_;
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                             group, mask, dispatcher);
    if (!StillSolid(*proxy)) movers_.push_back(static_cast<btDbvtProxy*>(proxy));
    return proxy;
}

void CountingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++revision_;
    if (!StillSolid(*proxy)) {
        // Few: the hero's and the effects' triggers, a thrown thing or two.
        movers_.erase(std::find(movers_.begin(), movers_.end(), proxy));
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void CountingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                 const btVector3& aabbMax, btDispatcher* dispatcher) {
    ++revision_;
    if (!StillSolid(*proxy) || movers_.size() > kMoversInARow) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's own move of the leaf, with its search for pairs put off: it asks for a cleanup
    // of the pair cache exactly when it would have searched, which tells this one to search.
    const bool deferred = m_deferedcollide;
    const bool cleanup = m_needcleanup;
    m_deferedcollide = true;
    m_needcleanup = false;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = deferred;
    const bool search = m_needcleanup;
    m_needcleanup = cleanup || search;
    if (search && !deferred) PairWithMovers(*static_cast<btDbvtProxy*>(proxy));
}

void CountingBroadphase::PairWithMovers(btDbvtProxy& still) {
    // As Bullet's search does, the fixed tree's leaves first, then the moving tree's.
    const btDbvtVolume& volume = still.leaf->volume;
    for (int fixed = 1; fixed >= 0; --fixed) {
        for (btDbvtProxy* mover : movers_) {
            if ((mover->stage == STAGECOUNT) != (fixed == 1)) continue;
            if (!Intersect(mover->leaf->volume, volume)) continue;
            m_paircache->addOverlappingPair(mover, &still);
            ++m_newpairs;
        }
    }
}

void CountingBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    ++revision_;
    // Bullet's cleanup looks at as many stored pairs as it found pairs since the last one; the
    // still solids' pairs no longer found would have made that every stored pair in a crowd, and
    // it stays so: a pair whose bounds came apart leaves the cache in the step it did.
    m_newpairs = std::max(m_newpairs, m_paircache->getNumOverlappingPairs());
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace gf
