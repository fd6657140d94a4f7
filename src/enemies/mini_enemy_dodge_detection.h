// Lets the hero's gun warn a dodging mini enemy that a shot is coming; half the warnings ask
// the brain for a side-step (the movement only performs it from a chase).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class MiniEnemyBrain;

class MiniEnemyDodgeDetection final : public Component {
    GF_TYPE(MiniEnemyDodgeDetection)

public:
    static void Describe(TypeBuilder<MiniEnemyDodgeDetection>& t);

    Handle<MiniEnemyBrain> miniBrain;

    void SendDodgeCommand();
    void OnCreated() override;
};

}  // namespace gf
