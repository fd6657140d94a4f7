#include "level_flow/ai_gate.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/tween/tween_system.h"

namespace gf {

void Ai_Gate::Describe(TypeBuilder<Ai_Gate>& t) {
    t.Field("walkBlocker", &Ai_Gate::walkBlocker)
        .State("openEuler", &Ai_Gate::openEuler)
        .State("closed", &Ai_Gate::closed)
        .Op("Close", &Ai_Gate::Close)
        .Op("Open", &Ai_Gate::Open);
}
GF_REGISTER(Ai_Gate)

void Ai_Gate::OnCreated() {
    openEuler = ToEulerDegrees(node()->localRotation());
    if (Node* blocker = walkBlocker.get()) blocker->SetActive(false);
}

void Ai_Gate::Close() {
    closed = true;
    // The blocker carries a collider on "Env/Blocker", which the hero's steps refuse, and a
    // carving obstacle, which cuts the gate out of the walkable mesh for the enemies.
    if (Node* blocker = walkBlocker.get()) blocker->SetActive(true);
    TweenSystem& tweens = TweenSystem::Of(engine());
    tweens.Kill(node());
    tweens.LocalRotate(*node(), Quat(1.0f, 0.0f, 0.0f, 0.0f), kSwingSeconds);
}

void Ai_Gate::Open() {
    closed = false;
    if (Node* blocker = walkBlocker.get()) blocker->SetActive(false);
    TweenSystem& tweens = TweenSystem::Of(engine());
    tweens.Kill(node());
    tweens.LocalRotate(*node(), EulerDegrees(openEuler), kSwingSeconds);
}

}  // namespace gf
