// Single-instance components: `T::Instance()` finds the scene's one T or creates it on a new
// node named after the type; a second copy destroys its own node when created.
//
//   class GameEvents : public Singleton<GameEvents> { GF_TYPE(GameEvents) ... };
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {

/// A small dense number per singleton type, to index the scene's registry.
uint32_t NextSingletonSlot();

template <class T>
class Singleton : public Component {
public:
    /// The live instance of the current scene, created on a fresh node if there is none.
    static T* Instance() {
        if (T* existing = Existing()) return existing;
        Scene& scene = Engine::Current().scene();
        Node* node = scene.CreateNode(std::string(T::kTypeName));
        T* created = node->AddComponent<T>();
        ObjectId& slot = scene.SingletonSlot(Slot());
        if (Object::Resolve(slot) == nullptr) slot = created->id();
        return created;
    }

    /// The live instance, or nullptr; never creates one.
    static T* Existing() {
        Engine* engine = Engine::CurrentOrNull();
        if (!engine) return nullptr;
        Object* object = Object::Resolve(engine->scene().SingletonSlot(Slot()));
        auto* component = static_cast<Component*>(object);
        if (!component || component->isDestroyed()) return nullptr;
        return static_cast<T*>(component);
    }

    /// Registers this component, or destroys a duplicate's node. A duplicate skips the
    /// subclass's own creation work, so a stray copy cannot disturb the live one.
    void OnCreated() final {
        ObjectId& slot = scene().SingletonSlot(Slot());
        auto* current = static_cast<Component*>(Object::Resolve(slot));
        if (current && current != this && !current->isDestroyed()) {
            node()->Destroy();
            return;
        }
        slot = id();
        OnInstanceCreated();
    }

protected:
    /// The subclass's own creation step, run once on the registered instance.
    virtual void OnInstanceCreated() {}

private:
    static uint32_t Slot() {
        static const uint32_t slot = NextSingletonSlot();
        return slot;
    }
};

}  // namespace gf
