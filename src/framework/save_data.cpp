#include "framework/save_data.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void SaveData::Describe(TypeBuilder<SaveData>& t) {
    t.State("_levelsCount", &SaveData::_levelsCount)
        .Op("GetLevel", &SaveData::GetLevel)
        .Op("SaveLevelFinished", &SaveData::SaveLevelFinished)
        .Op("SetManualLevel", &SaveData::SetManualLevel)
        .Op("ManualLevelIndexSetup", &SaveData::ManualLevelIndexSetup)
        .Op("SaveIngots", &SaveData::SaveIngots)
        .Op("GetIngots", &SaveData::GetIngots)
        .Op("SaveShopPurchasedItem", &SaveData::SaveShopPurchasedItem)
        .Op("IsShopItemPurchased", &SaveData::IsShopItemPurchased)
        .Op("SaveCurrentEquipped", &SaveData::SaveCurrentEquipped)
        .Op("GetCurrentEquipped", &SaveData::GetCurrentEquipped)
        .Op("SaveSettingState", &SaveData::SaveSettingState)
        .Op("GetSettingState", &SaveData::GetSettingState)
        .Op("GetLoopNum", &SaveData::GetLoopNum)
        .Op("SaveLoopNum", &SaveData::SaveLoopNum);
}
GF_REGISTER(SaveData)

void SaveData::OnCreated() {
    if (!RegisterForTheApp(this)) return;
    _levelsCount = engine().sceneCount();
    SettingPrefDictionary = {{Setting::Joystick, "JoystickState"},
                             {Setting::Vibration, "VibrationState"},
                             {Setting::Sound, "SoundState"}};
    FirstPlayInitialisation();
}

void SaveData::FirstPlayInitialisation() {
    if (Read(FIRST_PLAY) != 0) return;
    Write(FIRST_PLAY, 1);
    Write(SettingPrefDictionary.at(Setting::Sound), 1);
    SaveShopPurchasedItem(0);
    SaveCurrentEquipped(0);
}

int SaveData::Read(std::string_view key) const {
    return engine().prefs().GetInt(key, 0);
}
void SaveData::Write(std::string_view key, int value) {
    engine().prefs().SetInt(key, value);
}

int SaveData::GetLevel() const {
    // A saved level beyond this build's scenes (an older build had more) reads as the first.
    const int level = Read(LEVEL);
    if (level < 0 || level > _levelsCount - 2) return 1;
    return level + 1;
}

Event<int32_t>& SaveData::LoopCounted() {
    static Event<int32_t> loop;
    return loop;
}

void SaveData::SaveLevelFinished() {
    const int l = GetLevel() - 1;  // the level just played, out-of-range saves included
    if (l < _levelsCount - 2) {
        Write(LEVEL, l + 1);
        return;
    }
    // The list wraps: the loop is counted here, and the tracker above hears the new count.
    const int loop = GetLoopNum() + 1;
    SaveLoopNum(loop);
    LoopCounted().Raise(loop);
    Write(LEVEL, 0);
}

void SaveData::SetManualLevel(int sceneIndex) {
    // Scene 0 is the bootstrap; below it there is no level to save (and INT_MIN - 1 overflows).
    if (sceneIndex < 1) {
        log::Error("SaveData: SetManualLevel {}: a level scene is 1 or more", sceneIndex);
        return;
    }
    Write(LEVEL, sceneIndex - 1);
}

void SaveData::ManualLevelIndexSetup(int levelNumber) {
    if (levelNumber < 1 || levelNumber > kManualLevelMax) return;
    Write(LEVEL, levelNumber - 1);
}

void SaveData::SaveIngots(int ingots) {
    Write(INGOT, ingots);
}
int SaveData::GetIngots() const {
    return Read(INGOT);
}

void SaveData::SaveShopPurchasedItem(int uniqueId) {
    Write(std::string(SHOP_PURCHASED) + std::to_string(uniqueId), 1);
}

bool SaveData::IsShopItemPurchased(int uniqueId) const {
    return Read(std::string(SHOP_PURCHASED) + std::to_string(uniqueId)) == 1;
}

void SaveData::SaveCurrentEquipped(int uniqueId) {
    Write(CURRENT_EQUIPPED, uniqueId);
}
int SaveData::GetCurrentEquipped() const {
    return Read(CURRENT_EQUIPPED);
}

void SaveData::SaveSettingState(Setting setting, int state) {
    auto it = SettingPrefDictionary.find(setting);
    if (it != SettingPrefDictionary.end()) Write(it->second, state);
}

int SaveData::GetSettingState(Setting setting) const {
    auto it = SettingPrefDictionary.find(setting);
    return it == SettingPrefDictionary.end() ? 0 : Read(it->second);
}

int SaveData::GetLoopNum() const {
    return Read(LOOP);
}
void SaveData::SaveLoopNum(int loop) {
    Write(LOOP, loop);
}

}  // namespace gf
