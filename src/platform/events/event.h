// A multicast list of callbacks. Raising it with no listener does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/scene/object.h"

namespace gf {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns a token that can be handed to RemoveListener.
    size_t AddListener(Listener listener) {
        listeners_.push_back({nextToken_, std::move(listener), ObjectId{}});
        return nextToken_++;
    }

    /// A listener that is skipped once `owner` has died, so a destroyed component is never
    /// called back through a pointer it captured.
    size_t AddListener(const Object* owner, Listener listener) {
        listeners_.push_back({nextToken_, std::move(listener), owner ? owner->id() : ObjectId{}});
        return nextToken_++;
    }

    void RemoveListener(size_t token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }

    /// Listeners added while raising are called from the next raise on; the list is walked by
    /// index so a listener may add more without invalidating the walk.
    void Raise(Args... args) const {
        ++raiseCount_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            const Entry& entry = listeners_[i];
            if (entry.owner.index != 0 && Object::Resolve(entry.owner) == nullptr) continue;
            entry.callback(args...);
        }
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t ListenerCount() const { return listeners_.size(); }
    /// How many times the event was raised: what the test driver reports for an event.
    uint64_t RaiseCount() const { return raiseCount_; }
    void Clear() { listeners_.clear(); }

private:
    struct Entry {
        size_t token;
        Listener callback;
        ObjectId owner;
    };
    std::deque<Entry> listeners_;  // stable while a listener adds another
    size_t nextToken_ = 1;
    mutable uint64_t raiseCount_ = 0;
};

}  // namespace gf
