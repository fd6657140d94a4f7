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
        .Op("SavePurchase", &SaveData::SavePurchase)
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
    // One transaction: a kill in the middle must not leave "done" without the defaults. A store
    // that an older build left with "FirstPlay" but not all of its defaults gets the missing ones
    // (and only those: what the player chose since stays).
    Prefs& prefs = engine().prefs();
    const bool first = Read(FIRST_PLAY) == 0;
    const std::string sound = SettingPrefDictionary.at(Setting::Sound);
    const std::string owned = std::string(SHOP_PURCHASED) + "0";
    const auto missing = [&](std::string_view key) { return first || !prefs.HasKey(key); };
    if (!missing(sound) && !missing(owned) && !missing(CURRENT_EQUIPPED)) return;
    Prefs::Batch batch(prefs);
    Write(FIRST_PLAY, 1);
    if (missing(sound)) Write(sound, 1);
    if (missing(owned)) SaveShopPurchasedItem(0);
    if (missing(CURRENT_EQUIPPED)) SaveCurrentEquipped(0);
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
    // The list wraps: the loop is counted here, in the same transaction as the level, so a kill
    // between them cannot count it twice; the tracker above hears the new count.
    Prefs::Batch batch(engine().prefs());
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

void SaveData::SavePurchase(int uniqueId, int ingotsLeft) {
    Prefs::Batch batch(engine().prefs());
    SaveIngots(ingotsLeft);
    SaveShopPurchasedItem(uniqueId);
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
