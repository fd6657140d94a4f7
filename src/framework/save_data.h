// Everything the game remembers between launches, in the preference store. This is the only
// code that reads or writes the store's keys.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "framework/registered_instance.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
template <class E>
struct EnumMembers;

class SaveData final : public Component, public RegisteredInstance<SaveData> {
    GF_TYPE(SaveData)

public:
    enum class Setting { Joystick = 0, Vibration = 1, Sound = 2 };

    static constexpr std::string_view LEVEL = "level";
    static constexpr std::string_view LOOP = "loop";
    static constexpr std::string_view INGOT = "Ingot";
    static constexpr std::string_view SHOP_PURCHASED = "ShopPurchased";
    static constexpr std::string_view CURRENT_EQUIPPED = "CurrentEquipped";
    static constexpr std::string_view FIRST_PLAY = "FirstPlay";
    /// The highest level number the developer level field may set.
    static constexpr int kManualLevelMax = 9;

    static void Describe(TypeBuilder<SaveData>& t);
    void OnCreated() override;

    /// The current level number, which is also the level scene's build index.
    int GetLevel() const;
    void SaveLevelFinished();
    void SetManualLevel(int sceneIndex);
    void ManualLevelIndexSetup(int levelNumber);
    void SaveIngots(int ingots);
    int GetIngots() const;
    void SaveShopPurchasedItem(int uniqueId);
    /// A purchase: the lowered balance and the owned item, saved together.
    void SavePurchase(int uniqueId, int ingotsLeft);
    bool IsShopItemPurchased(int uniqueId) const;
    void SaveCurrentEquipped(int uniqueId);
    int GetCurrentEquipped() const;
    void SaveSettingState(Setting setting, int state);
    int GetSettingState(Setting setting) const;
    int GetLoopNum() const;
    void SaveLoopNum(int loop);
    /// Raised when the level list wraps, with the loop number just saved; for the layers
    /// above, which listen for the program's whole run.
    static Event<int32_t>& LoopCounted();

    std::map<Setting, std::string> SettingPrefDictionary;
    int _levelsCount = 0;

private:
    void FirstPlayInitialisation();
    int Read(std::string_view key) const;
    void Write(std::string_view key, int value);
};

template <>
struct EnumMembers<SaveData::Setting> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{
        {{"Joystick", 0}, {"Vibration", 1}, {"Sound", 2}}};
};

}  // namespace gf
