/*
 * Opens one scene per LoadLevel call, trying the launch scene, the launch level, the manual level
 * and then the saved level. Both launch overrides are cleared as they are used, so later calls
 * fall through to the saved progress.
 */
#include "framework/level_loader.h"

#include <utility>

#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void LevelLoader::Describe(TypeBuilder<LevelLoader>& t) {
    t.Field("manualLoad", &LevelLoader::manualLoad)
        .Field("manualLoadIndex", &LevelLoader::manualLoadIndex, {1, 1000})
        .Field("isDev", &LevelLoader::isDev)
        .Op("LoadLevel", &LevelLoader::LoadLevel);
}
GF_REGISTER(LevelLoader)

void LevelLoader::OnCreated() {
    RegisterForTheApp(this);
}

void LevelLoader::OnFirstEnabled() {
    // A duplicate that lost the registration must not start a second load.
    if (Existing() == this) LoadLevel();
}

void LevelLoader::LoadLevel() {
    SaveData* save = SaveData::Existing();
    if (!launchScene_.empty()) {
        engine().LoadScene(std::string_view(launchScene_));
        launchScene_.clear();
        return;
    }
    if (launchLevel_ != 0) {
        // Zeroed before the range check, so a rejected launch level is reported once and this call
        // goes on to the choices below.
        const int level = std::exchange(launchLevel_, 0);
        if (OpenLevelScene(level, "--level")) return;
    }
    if (manualLoad) {
        OpenLevelScene(manualLoadIndex, "manualLoadIndex");
        return;
    }
    engine().LoadScene(save ? save->GetLevel() : 1);
}

bool LevelLoader::OpenLevelScene(int sceneIndex, const char* source) {
    // With 10 scenes, 1 to 9 pass; 0 and 10 are refused before anything is saved.
    if (sceneIndex < 1 || sceneIndex >= engine().sceneCount()) {
        log::Error("LevelLoader: {} {} is not a level scene (1..{})", source, sceneIndex,
                   engine().sceneCount() - 1);
        return false;
    }
    // The saved level follows the forced scene, so GetLevel reports it.
    if (SaveData* save = SaveData::Existing()) save->SetManualLevel(sceneIndex);
    engine().LoadScene(sceneIndex);
    return true;
}

}  // namespace gf
