// Decides which level scene to open: the saved one, or a fixed one for development.
#pragma once

#include <string>

#include "framework/registered_instance.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class LevelLoader final : public Component, public RegisteredInstance<LevelLoader> {
    GF_TYPE(LevelLoader)

public:
    static void Describe(TypeBuilder<LevelLoader>& t);
    void OnCreated() override;
    void OnFirstEnabled() override;

    void LoadLevel();
    /// Launch options: the first LoadLevel opens this scene (--scene) or this level, saved as
    /// the current one (--level); later loads (next, retry) follow the saved level again.
    void OverrideFirstLoad(std::string sceneName) { launchScene_ = std::move(sceneName); }
    void OverrideFirstLevel(int sceneIndex) { launchLevel_ = sceneIndex; }

    /// Always open `manualLoadIndex` instead of the saved level.
    bool manualLoad = false;
    int manualLoadIndex = 1;
    /// Development build: developer keys and the level field work.
    bool isDev = false;

private:
    bool OpenLevelScene(int sceneIndex, const char* source);

    std::string launchScene_;
    int launchLevel_ = 0;
};

}  // namespace gf
