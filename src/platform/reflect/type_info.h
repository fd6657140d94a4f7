// Run-time description of the game's components and data assets.
//
// Each type declares its fields and operations once (a static `Describe`); that one declaration
// serves loading from content, the developer overlay's inspector and the test driver's queries
// and calls. Fields carry the names the game's design uses for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

class TypeInfo;
class ReadContext;

/// Anything with a TypeInfo: components and data assets.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const TypeInfo& typeInfo() const = 0;
};

/// The values a number field may take, both ends included; content outside it is refused.
struct Range {
    double min;
    double max;
};

struct FieldInfo {
    std::string name;
    std::optional<Range> range;  // numbers (and each number of a list) only
    /// Settings are authored in content; state fields are run-time values, readable only.
    bool setting = true;
    std::function<bool(Reflected&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Reflected&)> write;
};

struct OpResult {
    bool ok = true;
    std::string error;
    std::shared_ptr<nlohmann::json> value;  // absent for operations that return nothing
};

struct OpInfo {
    std::string name;
    size_t arity = 0;
    std::function<OpResult(Reflected&, const nlohmann::json& args, ReadContext&)> call;
};

/// Which life-cycle hooks a component type overrides; only those types are put on the
/// per-phase lists, so a frame never calls an empty virtual.
enum Hook : uint32_t {
    kHookFrame = 1u << 0,
    kHookLateFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    // The physics notifications: a pair that stays touching step after step (a gate's trigger
    // resting on the floor) is told only to the components that hear it.
    kHookTriggerEntered = 1u << 3,
    kHookTriggerStayed = 1u << 4,
    kHookTriggerLeft = 1u << 5,
    kHookCollision = 1u << 6,
};

/// Where a component type's first-enabled step runs among those due at the same point of the
/// frame. A later band runs only once no step of an earlier band is due, counting the ones an
/// earlier step caused (a model it switched on); within a band, in the order the components
/// were enabled, which no behaviour may rely on (it follows the order of the scene file).
enum class SetupOrder : uint8_t {
    /// Makes what other setups look up: the worn character model.
    Build,
    /// Subscribes listeners and looks up what the Build band made.
    Default,
    /// Acts on the listeners everyone subscribed: starts a round.
    Start,
    Count
};

/// Where a component type's frame, late-frame and physics steps run within their phase; within a
/// band, in the order the components joined (the order of the scene file: rely on nothing).
enum class StepOrder : uint8_t {
    /// Turns the pointer into game events before any step reads the joystick.
    Input,
    Default,
    /// Reads where this frame's steps left things (a camera leaning with the stick).
    Follow,
    Count
};

class TypeInfo {
public:
    std::string name;
    bool isComponent = false;
    bool isAsset = false;
    uint32_t hooks = 0;
    SetupOrder setupOrder = SetupOrder::Default;
    StepOrder stepOrder = StepOrder::Default;
    /// Creates a default instance; empty for abstract types.
    std::function<std::unique_ptr<Reflected>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    /// The registered types it was described on top of (TypeBuilder::Inherit), nearest first.
    std::vector<std::string> bases;

    /// This type, or one described on top of the type named `typeName`.
    bool IsA(std::string_view typeName) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OpInfo* FindOp(std::string_view opName) const;
};

/// The TypeInfo of T; defined where T registers itself (GF_REGISTER).
template <class T>
const TypeInfo& TypeOf();

/// Every registered type by name; filled by static registrars before main runs.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(const TypeInfo* type);
    const TypeInfo* Find(std::string_view typeName) const;
    const std::vector<const TypeInfo*>& All() const { return types_; }

private:
    std::vector<const TypeInfo*> types_;
};

/// Inside a component or asset class: names the type and ties it to its TypeInfo. The type
/// registers itself with GF_REGISTER in its source file.
#define GF_TYPE(T)                                    \
public:                                               \
    static constexpr std::string_view kTypeName = #T; \
    const ::gf::TypeInfo& typeInfo() const override { \
        return ::gf::TypeOf<T>();                     \
    }

}  // namespace gf
