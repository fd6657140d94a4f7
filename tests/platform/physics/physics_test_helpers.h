// Building blocks for physics stories: placed colliders and a component that writes down
// every notification it hears.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/node.h"
#include "scene_fixture.h"

namespace gf::test {

inline int Layer(SceneFixture& f, const char* name) {
    return f.engine().layers().NameToLayer(name);
}
inline uint32_t Mask(SceneFixture& f, std::initializer_list<std::string_view> names) {
    return f.engine().layers().GetMask(names);
}

inline BoxCollider* PlaceBox(SceneFixture& f, const std::string& name, Vec3 at, Vec3 size,
                             const char* layer = "Default") {
    Node* n = f.Spawn(name);
    n->layer = Layer(f, layer);
    n->SetPosition(at);
    auto* c = n->AddComponent<BoxCollider>();
    c->size = size;
    return c;
}

inline SphereCollider* PlaceSphere(SceneFixture& f, const std::string& name, Vec3 at, float radius,
                                   const char* layer = "Default") {
    Node* n = f.Spawn(name);
    n->layer = Layer(f, layer);
    n->SetPosition(at);
    auto* c = n->AddComponent<SphereCollider>();
    c->radius = radius;
    return c;
}

/// A 100 x 1 x 100 slab on "Ground" whose top is y = 0.
inline BoxCollider* PlaceGround(SceneFixture& f) {
    return PlaceBox(f, "Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100), "Ground");
}

/// Writes "<node> entered <other>" and the like into a shared log.
class Recorder final : public Component {
    GF_TYPE(Recorder)
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;

    void OnTriggerEntered(Collider& other) override { Write("entered", other); }
    void OnTriggerStayed(Collider& other) override { Write("stayed", other); }
    void OnTriggerLeft(Collider& other) override { Write("left", other); }
    void OnCollision(const Collision& c) override {
        collisions.push_back(c);
        Write("collided", *c.collider);
    }

private:
    void Write(const char* what, Collider& other) {
        if (log) log->push_back(node()->name() + " " + what + " " + other.node()->name());
    }
};

inline Recorder* Record(Node* n, std::vector<std::string>& log) {
    auto* r = n->AddComponent<Recorder>();
    r->log = &log;
    return r;
}

/// How many times `entry` appears in `log`.
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
}

}  // namespace gf::test
