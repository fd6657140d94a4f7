// An enemy's health bar, hit flash and death fade. It changes the model's look only through
// the renderer's own property overrides, so enemies sharing a material flash on their own.
// The bar's canvas always faces along one direction (toward the camera), however the enemy turns.
#pragma once

#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class MeshRenderer;
class Image;

class EnemyHealthVisuals final : public Component {
    GF_TYPE(EnemyHealthVisuals)

private:
    // First, so that they share the component's first two lines with the forward vector and
    // the canvas's handle: every bar's frame step reads these, and nothing else of it.
    ResolvedHandle<Node> canvas_;  // canvasTransform, turned every frame
    // The facing of the last forward vector: the vector rarely changes, its rotation is asked
    // for by every bar at every frame.
    Quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 facingFor_{0.0f};

public:
    static void Describe(TypeBuilder<EnemyHealthVisuals>& t);

    Vec3 canvasForwardVector{0.0f, 0.0f, -1.0f};
    /// The bar's canvas: the parent of the bar image's parent.
    Handle<Node> canvasTransform;
    Handle<MeshRenderer> enemyRenderer;
    Handle<Image> healthBarImg;
    Color damagedColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color deathColor{0.0f, 1.0f, 1.0f, 1.0f};
    Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// The tint written last.
    Color lerpColor{1.0f, 1.0f, 1.0f, 1.0f};

    void FixHealthCanvasRotation(Vec3 forward);
    /// Raised when a bar starts out: the effects, which know the camera, answer with
    /// FixHealthCanvasRotation. Nobody answers in a scene without them.
    static Event<EnemyHealthVisuals&>& CanvasFacingAsked();
    void OnDamageTaken(float fullHealth, float currentHealth);
    void DisableHealthBar();
    /// The death fade: swell, glow to the death colour, the shared burst, then off.
    void Explode(int size);

    void OnCreated() override;
    void OnFrame() override;

private:
    Routine BarRoutine(float target);
    Routine DamageColorRoutine();
    Routine DeathFade(int size);
    void WriteTint(Color c);

    RoutineId damageRoutine{};
    RoutineId damageColorRoutine{};
};

}  // namespace gf
