// The primary touch going down and up, as two events; lifting the finger is what throws a held
// object and starts a release jump.
#pragma once

#include "platform/events/event.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class PlayerInput final : public Singleton<PlayerInput> {
    GF_TYPE(PlayerInput)

public:
    static void Describe(TypeBuilder<PlayerInput>& t);

    Event<> OnFingerUpEvent;
    Event<> OnFingerDownEvent;

    /// Both can fire in one frame, down first.
    void OnFrame() override;
};

}  // namespace gf
