// The live instance of a component that registers itself for the whole app (the save store,
// the level loader, the analytics components): unlike a Singleton it is never created on
// demand, so Existing() may be nullptr and callers check it (the same name and meaning as
// Singleton<T>::Existing; Singleton<T>::Instance alone finds or creates).
#pragma once

#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class RegisteredInstance {
public:
    /// The live instance, or nullptr.
    static T* Existing() {
        T* t = instance_.get();
        return t && !t->isDestroyed() ? t : nullptr;
    }

protected:
    /// Becomes the instance unless another live one holds the place; false for a duplicate.
    static bool Register(T* self) {
        T* current = Existing();
        if (current && current != self) return false;
        instance_ = self;
        return true;
    }

    /// The creation step of an app-wide component: the first live one becomes the instance and
    /// survives scene loads; a later copy destroys its own node. True for the instance.
    static bool RegisterForTheApp(T* self) {
        if (!Register(self)) {
            self->node()->Destroy();
            return false;
        }
        self->node()->MarkSurvivesLoads();
        return true;
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace gf
