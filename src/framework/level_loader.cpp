#include "framework/level_loader.h"

#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void LevelLoader::Describe(TypeBuilder<LevelLoader>& t) {
    t.Field("manualLoad", &LevelLoader::manualLoad)
        .Field("manualLoadIndex", &LevelLoader::manualLoadIndex)
        .Field("isDev", &LevelLoader::isDev)
        .Op("LoadLevel", &LevelLoader::LoadLevel);
}
GF_REGISTER(LevelLoader)

void LevelLoader::OnCreated() {
    if (!Register(this)) {
        node()->Destroy();
        return;
    }
    node()->MarkSurvivesLoads();
}

void LevelLoader::OnFirstEnabled() {
    if (Instance() == this) LoadLevel();
}

void LevelLoader::LoadLevel() {
    SaveData* save = SaveData::Instance();
    if (!launchScene_.empty()) {
        engine().LoadScene(std::string_view(launchScene_));
        launchScene_.clear();
        return;
    }
    if (manualLoad) {
        if (manualLoadIndex < 1 || manualLoadIndex >= engine().sceneCount()) {
            log::Error("LevelLoader: manualLoadIndex {} is not a level scene (1..{})", manualLoadIndex,
                       engine().sceneCount() - 1);
            return;
        }
        if (save) save->SetManualLevel(manualLoadIndex);
        engine().LoadScene(manualLoadIndex);
        return;
    }
    engine().LoadScene(save ? save->GetLevel() : 1);
}

}  // namespace gf
