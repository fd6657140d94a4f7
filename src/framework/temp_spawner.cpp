/*
 * Clones a randomly chosen template at the spawner's position on first enable, then checks the
 * clone each frame and spawns again once it is gone or inactive. The handle in last carries that
 * state between frames.
 */
#include "framework/temp_spawner.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"

namespace gf {

void TempSpawner::Describe(TypeBuilder<TempSpawner>& t) {
    t.Field("templates", &TempSpawner::templates).State("last", &TempSpawner::last);
}
GF_REGISTER(TempSpawner)

void TempSpawner::OnFirstEnabled() {
    Spawn();
}

void TempSpawner::OnFrame() {
    Node* spawned = last.get();
    if (!spawned || !spawned->activeInHierarchy()) Spawn();
}

void TempSpawner::Spawn() {
    if (templates.empty()) return;  // nothing to choose from
    const Template* t = templates[random().Range(0, static_cast<int>(templates.size()))];
    // A null entry spawns nothing this time; last is unchanged, so the next frame draws again.
    if (!t) return;
    std::vector<std::string> errors;
    Node* node = engine().content().Instantiate(scene(), *t, nullptr, errors);
    if (!node) {
        // A broken template would be retried every frame: one line, then the spawner stops.
        log::Error("TempSpawner on {}: cannot clone \"{}\"", this->node()->Path(), t->path);
        // Disabling the component ends the per-frame retries.
        SetEnabled(false);
        return;
    }
    node->SetPosition(this->node()->position());
    last = node;
}

}  // namespace gf
