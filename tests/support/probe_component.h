// A component that writes every hook it receives into a journal, for life-cycle stories.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace gf {

template <class T>
class TypeBuilder;

class ProbeComponent : public Component {
    GF_TYPE(ProbeComponent)

public:
    static void Describe(TypeBuilder<ProbeComponent>& t);
    static std::vector<std::string>& Journal();

    void OnCreated() override { Note("created"); }
    void OnFirstEnabled() override { Note("first"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    // Counts each call but stays out of the journal by default, so a long run does not bury the
    // life-cycle entries.
    void OnFrame() override {
        ++frames;
        if (journalFrames) Note("frame");
    }
    void OnLateFrame() override {
        if (journalFrames) Note("late");
    }
    // Only counted, whatever journalFrames says.
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnDestroyed() override { Note("destroyed"); }
    void OnAppPaused(bool paused) override { Note(paused ? "paused" : "resumed"); }

    // Makes entries such as "probe:created". The label is read at the time of the call, so
    // renaming a probe leaves its earlier entries under the old name.
    void Note(const char* what) { Journal().push_back(label + ":" + what); }

    std::string label = "probe";
    int frames = 0;
    int physicsSteps = 0;
    // Gates "frame" and "late" alone; the other journaled hooks are written regardless.
    bool journalFrames = false;
    int speed = 0;
    float weight = 0.0f;
    Vec3 offset{0.0f};
    Handle<Node> target;
    Handle<ProbeComponent> partner;
};

}  // namespace gf
