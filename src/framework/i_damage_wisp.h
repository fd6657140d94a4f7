// A wisp that shields whatever is behind it: the first enemy blow that reaches one of its
// colliders destroys it and goes no further.
#pragma once

namespace gf {

class IDamageWisp {
public:
    virtual ~IDamageWisp() = default;
    virtual void DestroyWisp() = 0;
};

}  // namespace gf
