// Declaring a type's fields and operations, and registering the type.
//
//   void LevelLoader::Describe(TypeBuilder<LevelLoader>& t) {
//       t.Field("manualLoad", &LevelLoader::manualLoad);
//       t.Op("LoadLevel", &LevelLoader::LoadLevel);
//   }
//   GF_REGISTER(LevelLoader)
//
// Include this only in source files: it pulls in the JSON codecs.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/reflect/type_info.h"
#include "platform/scene/component.h"

namespace gf {

// A forward declaration is enough here: std::is_base_of needs only the derived type to be
// complete.
class Asset;

/// Whether a value read for a ranged field lies in its range; records the error when not.
template <class V>
struct RangeCheck {
    // bool counts as arithmetic in C++, so it is excluded by name; a range on a flag then fails
    // the static_assert in Field instead of comparing 0 and 1.
    static constexpr bool kApplies = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    static bool Within(const V& v, const Range& range, ReadContext& ctx) {
        // The comparison is done in double whatever V is, with both ends allowed: for {0, 100} the
        // values 0 and 100 pass and 100.5 is refused. A NaN fails both comparisons and is refused
        // too.
        const double d = static_cast<double>(v);
        if (d >= range.min && d <= range.max) return true;
        ctx.Error(Json(v).dump() + " is out of range: " + RangeText(range));
        return false;
    }
};
// Lists defer to the element's own check, so nested lists of numbers also work, while a list of
// bool or of strings has kApplies false.
template <class E>
struct RangeCheck<std::vector<E>> {
    static constexpr bool kApplies = RangeCheck<E>::kApplies;
    static bool Within(const std::vector<E>& list, const Range& range, ReadContext& ctx) {
        for (size_t i = 0; i < list.size(); ++i) {
            // The scope lasts for one element's check, so an error recorded inside it is raised
            // under that element's index. The first bad element ends the loop, and an empty list
            // passes.
            ReadContext::Scope s(ctx, i);
            if (!RangeCheck<E>::Within(list[i], range, ctx)) return false;
        }
        return true;
    }
};

// Collects what T::Describe declares into a TypeInfo it only refers to, so the TypeInfo must
// outlive the builder. Each accessor is stored as a lambda that casts Reflected down to T with
// static_cast, which checks nothing at run time: callers may pass only objects that really are a
// T. The methods return the builder so that declarations can be chained.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// An authored setting: read from content, shown and queried.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        info_.fields.push_back(MakeField(std::move(name), member, true));
        return *this;
    }

    /// An authored number (or list of numbers) that content must keep within `range`:
    ///   t.Field("radius", &Spawner::radius, {0, 100});
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member, Range range) {
        // Stops the build when a range is put on a type whose values cannot be compared with it.
        static_assert(RangeCheck<V>::kApplies, "a range applies to numbers and lists of numbers");
        FieldInfo f = MakeField(std::move(name), member, true);
        f.range = range;
        // Replaces the plain reader from MakeField with one that also enforces the range. The
        // range is captured by value as well as stored in f.range, so changing the stored one
        // later would not change what is accepted.
        f.read = [member, range](Reflected& r, const Json& j, ReadContext& ctx) {
            V& value = static_cast<T&>(r).*member;
            // Reading goes into a copy, and the member changes only once both parsing and the
            // range check have passed. With {0, 100} and a current value of 20, content saying 150
            // records an error and leaves 20 in place.
            V read = value;
            if (!Codec<V>::Read(j, read, ctx) || !RangeCheck<V>::Within(read, range, ctx))
                return false;
            value = std::move(read);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Run-time state: shown and queried, never read from content.
    template <class V>
    TypeBuilder& State(std::string name, V T::*member) {
        info_.fields.push_back(MakeField(std::move(name), member, false));
        return *this;
    }

    /// Run-time state computed by a getter.
    template <class R>
    TypeBuilder& State(std::string name, R (T::*getter)() const) {
        // No reader is set, and calling an empty std::function throws, so code that loads content
        // has to look at `setting` or at `read` first. State fields backed by a member do get a
        // reader from MakeField, so `setting` is what tells the two kinds apart.
        FieldInfo f;
        f.name = std::move(name);
        f.setting = false;
        f.write = [getter](const Reflected& r) -> Json {
            return Codec<std::decay_t<R>>::Write((static_cast<const T&>(r).*getter)());
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// An event; inspected and queried as the number of times it was raised.
    template <class E>
    requires requires(const E& e) { e.RaiseCount(); }
    // The requires clause accepts just those members that have a RaiseCount() callable on a const
    // object; the count is read anew at each query.
    TypeBuilder& Signal(std::string name, E T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.setting = false;
        f.write = [member](const Reflected& r) -> Json {
            return (static_cast<const T&>(r).*member).RaiseCount();
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// An operation the test driver, the overlay and animation events can call by name.
    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (T::*method)(A...)) {
        // R and A are spelled out because AddOp cannot deduce them from the lambda; only the
        // callable's type is deduced.
        return AddOp<R, A...>(std::move(name),
                              [method](T& t, A... a) -> R { return (t.*method)(a...); });
    }
    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (T::*method)(A...) const) {
        return AddOp<R, A...>(std::move(name),
                              [method](T& t, A... a) -> R { return (t.*method)(a...); });
    }

    /// Where this type's first-enabled step runs among those due together (type_info.h).
    TypeBuilder& Setup(SetupOrder order) {
        info_.setupOrder = order;
        return *this;
    }
    /// Where this type's frame, late-frame and physics steps run within their phase.
    TypeBuilder& Steps(StepOrder order) {
        info_.stepOrder = order;
        return *this;
    }

    /// The fields and operations that a base class declares for itself.
    template <class Base>
    TypeBuilder& Inherit() {
        // The static_assert matters because the base's accessors cast the same object to Base,
        // which is valid only if T derives from it.
        static_assert(std::is_base_of_v<Base, T>);
        // The name goes in before Base::Describe runs, so whatever that call inherits in turn
        // lands behind it and the nearest base stays first. A base without kTypeName still
        // contributes its fields and operations, but IsA will not know it.
        if constexpr (requires { Base::kTypeName; }) info_.bases.emplace_back(Base::kTypeName);
        // The base builder writes into the same TypeInfo. Its entries are appended at this point,
        // and any Setup or Steps call it makes overwrites an earlier one, so a type that wants its
        // own order should set it after Inherit.
        TypeBuilder<Base> base(info_);
        Base::Describe(base);
        return *this;
    }

private:
    template <class V>
    static FieldInfo MakeField(std::string name, V T::*member, bool setting) {
        FieldInfo f;
        f.name = std::move(name);
        f.setting = setting;
        // Reads straight into the member, without the temporary copy that the ranged Field uses.
        f.read = [member](Reflected& r, const Json& j, ReadContext& ctx) {
            return Codec<V>::Read(j, static_cast<T&>(r).*member, ctx);
        };
        f.write = [member](const Reflected& r) -> Json {
            return Codec<V>::Write(static_cast<const T&>(r).*member);
        };
        return f;
    }

    template <class R, class... A, class F>
    TypeBuilder& AddOp(std::string name, F call) {
        OpInfo op;
        op.name = std::move(name);
        op.arity = sizeof...(A);
        op.call = [call](Reflected& r, const Json& args, ReadContext& ctx) -> OpResult {
            return Invoke<R, A...>(static_cast<T&>(r), call, args, ctx,
                                   std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }

    // Checks the argument count, converts each JSON argument to its parameter type, then makes the
    // call. The target method runs only if every argument was read.
    template <class R, class... A, class F, size_t... I>
    static OpResult Invoke(T& target, const F& call, const Json& args, ReadContext& ctx,
                           std::index_sequence<I...>) {
        OpResult result;
        // An array is the argument list, null means no arguments and anything else is a single
        // bare argument: 5 and [5] both give one. An operation whose one parameter is a list
        // therefore needs it wrapped, as [[1, 2]], since [1, 2] counts as two.
        const size_t given = args.is_array() ? args.size() : (args.is_null() ? 0 : 1);
        if (given != sizeof...(A)) {
            result.ok = false;
            result.error = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                           std::to_string(given);
            return result;
        }
        // Parameters are stored decayed, so an operation taking a const std::string& gets a string
        // that lives here until the call is over.
        std::tuple<std::decay_t<A>...> values{};
        bool ok = true;
        // Unused when the operation takes no arguments, hence maybe_unused. The fold below reads
        // left to right and, through the short circuit, stops at the first argument that fails.
        [[maybe_unused]] auto at = [&](size_t i) -> const Json& {
            return args.is_array() ? args[i] : args;
        };
        ((ok = ok && ReadArg(at(I), std::get<I>(values), ctx, I)), ...);
        if (!ok) {
            result.ok = false;
            // The newest error is the one the failed read left; the fixed text covers a codec that
            // failed without recording one.
            result.error = ctx.errors().empty() ? "bad argument" : ctx.errors().back();
            return result;
        }
        // A void result cannot be passed to a codec, so `value` stays null and `ok` alone reports
        // success.
        if constexpr (std::is_void_v<R>) {
            call(target, std::get<I>(values)...);
        } else {
            result.value = std::make_shared<Json>(
                Codec<std::decay_t<R>>::Write(call(target, std::get<I>(values)...)));
        }
        return result;
    }

    template <class V>
    static bool ReadArg(const Json& j, V& out, ReadContext& ctx, size_t index) {
        ReadContext::Scope s(ctx, index);
        return Codec<V>::Read(j, out, ctx);
    }

    TypeInfo& info_;
};

namespace detail {

// Finds overrides at compile time. The type of &T::OnFrame names the class that declares the
// function, so it is a Component pointer exactly when nothing below Component redeclares it. An
// override in an intermediate base counts as well. A hook that is overloaded or not accessible in
// T would not compile here.
template <class T>
uint32_t HooksOf() {
    uint32_t hooks = 0;
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>)
            hooks |= kHookFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>)
            hooks |= kHookLateFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
            hooks |= kHookPhysicsStep;
        using TouchHook = void (Component::*)(Collider&);
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEntered), TouchHook>)
            hooks |= kHookTriggerEntered;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStayed), TouchHook>)
            hooks |= kHookTriggerStayed;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerLeft), TouchHook>)
            hooks |= kHookTriggerLeft;
        if constexpr (!std::is_same_v<decltype(&T::OnCollision),
                                      void (Component::*)(const Collision&)>)
            hooks |= kHookCollision;
    }
    return hooks;
}

// Fills in one type's description from compile-time facts first, then from its Describe, which can
// still set the step orders.
template <class T>
TypeInfo* BuildTypeInfo() {
    auto* info = new TypeInfo;  // lives as long as the program, like the registry holding it
    info->name = std::string(T::kTypeName);
    info->isComponent = std::is_base_of_v<Component, T>;
    info->isAsset = std::is_base_of_v<Asset, T>;
    info->hooks = HooksOf<T>();
    // Abstract types and those without a public default constructor leave `create` empty, so it
    // must be tested before use.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::unique_ptr<Reflected>(new T()); };
    // Describe is optional. One inherited from a base takes that base's builder and does not match
    // TypeBuilder<T>, so a derived type gets the base's fields only by calling Inherit.
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
        TypeBuilder<T> builder(*info);
        T::Describe(builder);
    }
    return info;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    // Built once, on the first call, even if threads race for it. That call may come from the
    // registrar or from an earlier typeInfo() call; both get the same object.
    static const TypeInfo* info = detail::BuildTypeInfo<T>();
    return *info;
}

/// In the type's source file: defines its TypeInfo and adds it to the registry by name.
#define GF_REGISTER(T)                                             \
    template const ::gf::TypeInfo& ::gf::TypeOf<T>();              \
    namespace {                                                    \
    [[maybe_unused]] const bool gfRegistered_##T =                 \
        (::gf::TypeRegistry::Get().Add(&::gf::TypeOf<T>()), true); \
    }

}  // namespace gf
