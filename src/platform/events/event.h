// A multicast list of callbacks. Raising it with no listener does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

namespace gf {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns a token that can be handed to RemoveListener.
    size_t AddListener(Listener listener) { return Add(std::move(listener), ObjectId{}); }

    /// A listener that is skipped once `owner` has died, so a destroyed component is never
    /// called back through a pointer it captured.
    size_t AddListener(const Object* owner, Listener listener) {
        return Add(std::move(listener), owner ? owner->id() : ObjectId{});
    }

    void RemoveListener(size_t token) {
        if (raising_ == 0) {
            std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
        } else {
            // The walk goes on over the list as it stands: the entry is blanked and goes once
            // the outermost raise is over.
            for (Entry& e : listeners_)
                if (e.token == token) e.token = 0, compact_ = true;
        }
        std::erase_if(pending_, [token](const Entry& e) { return e.token == token; });
    }

    /// Room for `count` listeners, made now: an event that every enemy of a level joins keeps
    /// the joining of the last one from reaching the heap mid-fight.
    void Reserve(size_t count) {
        listeners_.reserve(count);
        pending_.reserve(count / 8);
    }

    /// Listeners added while raising are called from the next raise on, and one removed while
    /// raising is not called again: both wait for the outermost raise to end, so a listener may
    /// add, remove or raise without disturbing the walk.
    void Raise(Args... args) const {
        ++raiseCount_;
        ++raising_;
        for (size_t i = 0; i < listeners_.size(); ++i) {
            const Entry& entry = listeners_[i];
            if (entry.token == 0) continue;
            if (entry.owner.index != 0 && Object::Resolve(entry.owner) == nullptr) continue;
            entry.callback(args...);
        }
        if (--raising_ == 0) Settle();
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t ListenerCount() const {
        size_t n = pending_.size();
        for (const Entry& e : listeners_) n += e.token != 0;
        return n;
    }
    /// How many times the event was raised: what the test driver reports for an event.
    uint64_t RaiseCount() const { return raiseCount_; }
    void Clear() {
        pending_.clear();
        if (raising_ == 0) {
            listeners_.clear();
            return;
        }
        for (Entry& e : listeners_) e.token = 0;
        compact_ = true;
    }

private:
    struct Entry {
        size_t token;
        Listener callback;
        ObjectId owner;
    };

    size_t Add(Listener listener, ObjectId owner) {
        const size_t token = nextToken_++;
        (raising_ == 0 ? listeners_ : pending_).push_back({token, std::move(listener), owner});
        return token;
    }
    void Settle() const {
        if (compact_) std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
        compact_ = false;
        for (Entry& e : pending_) listeners_.push_back(std::move(e));
        pending_.clear();
    }

    // Raising is const to its callers, and settles what listeners changed meanwhile.
    mutable std::vector<Entry> listeners_;
    mutable std::vector<Entry> pending_;
    mutable int raising_ = 0;
    mutable bool compact_ = false;
    size_t nextToken_ = 1;
    mutable uint64_t raiseCount_ = 0;
};

}  // namespace gf
