// Keeps one enemy alive at its spot: whenever the last one it cloned is switched off or gone,
// it clones another template from its list, independently of the fight areas.
#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
struct Template;

class TempSpawner final : public Component {
    GF_TYPE(TempSpawner)

public:
    static void Describe(TypeBuilder<TempSpawner>& t);
    void OnFirstEnabled() override;
    void OnFrame() override;

    std::vector<const Template*> templates;
    Handle<Node> last;

private:
    void Spawn();
};

}  // namespace gf
