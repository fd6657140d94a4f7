// Reading and writing field values as JSON, one Codec per value type.
//
// Read returns false (after recording an error on the context) when the JSON does not fit.
// Node and component references are written as node paths and resolved once the whole file is
// built; data assets are written as their content path.
#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/reflect/read_context.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"

namespace gf {

using Json = nlohmann::json;

/// The name of a JSON value's kind, for error messages.
std::string_view JsonKind(const Json& j);

struct Range;
/// "from MIN to MAX", for error messages.
std::string RangeText(const Range& range);

template <class T, class Enable = void>
struct Codec;

/// Member names of an enumeration, for reading and writing it by name. Specialise with
/// `static constexpr std::array<std::pair<std::string_view, int>, N> members{...}`.
template <class E>
struct EnumMembers;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumMembers<E>::members;
};

template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean())
            return ctx.Error(std::string("expected a boolean, got ") += JsonKind(j)), false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(bool v) { return v; }
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(const Json& j, I& out, ReadContext& ctx) {
        if (j.is_number_unsigned() &&
            j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
            ctx.Error("integer out of range");
            return false;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<long long>();
            if (v < static_cast<long long>(std::numeric_limits<I>::min()) ||
                (v > 0 && static_cast<unsigned long long>(v) > std::numeric_limits<I>::max())) {
                ctx.Error("integer out of range");
                return false;
            }
            out = static_cast<I>(v);
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15) {
                Json as_int = static_cast<long long>(d);
                return Read(as_int, out, ctx);
            }
        }
        ctx.Error(std::string("expected an integer, got ") += JsonKind(j));
        return false;
    }
    static Json Write(I v) { return v; }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(const Json& j, F& out, ReadContext& ctx) {
        if (!j.is_number())
            return ctx.Error(std::string("expected a number, got ") += JsonKind(j)), false;
        // Converting a double beyond F's range is undefined; it would come out as infinity.
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            return ctx.Error("number out of range"), false;
        out = static_cast<F>(d);
        return true;
    }
    static Json Write(F v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string())
            return ctx.Error(std::string("expected a string, got ") += JsonKind(j)), false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
};

/// Fixed-size float vectors (Vec2, Vec3, colours) as arrays of numbers.
template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& j, V& out, ReadContext& ctx) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N)) {
            ctx.Error("expected an array of " + std::to_string(N) + " numbers, got " +
                      std::string(JsonKind(j)));
            return false;
        }
        for (glm::length_t i = 0; i < N; ++i) {
            ReadContext::Scope s(ctx, static_cast<size_t>(i));
            if (!Codec<float>::Read(j[i], out[i], ctx)) return false;
        }
        return true;
    }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

/// Rotations as Euler angles in degrees, [x, y, z].
template <>
struct Codec<Quat> {
    static bool Read(const Json& j, Quat& out, ReadContext& ctx) {
        Vec3 e;
        if (!Codec<Vec3>::Read(j, e, ctx)) return false;
        out = EulerDegrees(e);
        return true;
    }
    static Json Write(const Quat& q) { return Codec<Vec3>::Write(ToEulerDegrees(q)); }
};

/// Enumerations by member name, or by number.
template <NamedEnum E>
struct Codec<E> {
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [name, value] : EnumMembers<E>::members)
                if (name == j.get<std::string>()) {
                    out = static_cast<E>(value);
                    return true;
                }
            ctx.Error("no member named \"" + j.get<std::string>() + "\"");
            return false;
        }
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            for (const auto& member : EnumMembers<E>::members)
                if (member.second == v) {
                    out = static_cast<E>(member.second);
                    return true;
                }
            ctx.Error("no member numbered " + j.dump());
            return false;
        }
        ctx.Error(std::string("expected a member name, got ") += JsonKind(j));
        return false;
    }
    static Json Write(E v) {
        for (const auto& [name, value] : EnumMembers<E>::members)
            if (value == static_cast<int>(v)) return std::string(name);
        return static_cast<int>(v);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array())
            return ctx.Error(std::string("expected an array, got ") += JsonKind(j)), false;
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                ok = Codec<bool>::Read(j[i], b, ctx) && ok;
                out[i] = b;
            } else {
                ok = Codec<T>::Read(j[i], out[i], ctx) && ok;
            }
        }
        return ok;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::Write(e));
        return a;
    }
};

/// A reference to a node, or to a component of type T on that node, written as a node path.
/// `null` is an empty reference. The vector holding the handle must not move before the file is
/// resolved, which holds because fields live inside heap-allocated components.
template <class T>
struct Codec<Handle<T>> {
    static bool Read(const Json& j, Handle<T>& out, ReadContext& ctx) {
        out.reset();
        if (j.is_null()) return true;
        if (!j.is_string())
            return ctx.Error(std::string("expected a node path, got ") += JsonKind(j)), false;
        if (!ctx.requestNode) {
            ctx.Error("node references cannot be read here");
            return false;
        }
        Handle<T>* target = &out;
        ctx.requestNode(j.get<std::string>(), ctx.path(), [target](Node* node) -> std::string {
            if constexpr (std::is_same_v<T, Node>) {
                *target = node;
                return {};
            } else {
                T* component = node->GetComponent<T>();
                if (!component)
                    return "node \"" + node->Path() + "\" has no " + std::string(T::kTypeName);
                *target = component;
                return {};
            }
        });
        return true;
    }
    static Json Write(const Handle<T>& h) {
        T* t = h.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, Node>)
            return t->Path();
        else
            return t->node()->Path();
    }
};

/// A data asset, written as its content path ("GameData/InteractableObjectDataBase").
template <class T>
requires requires(T* t) {
    t->assetPath;
}
struct Codec<T*> {
    static bool Read(const Json& j, T*& out, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return true;
        if (!j.is_string())
            return ctx.Error(std::string("expected an asset path, got ") += JsonKind(j)), false;
        if (!ctx.loadAsset) return ctx.Error("assets cannot be read here"), false;
        std::string error;
        Reflected* asset = ctx.loadAsset(j.get<std::string>(), error);
        if (!asset) return ctx.Error(error), false;
        out = dynamic_cast<T*>(asset);
        if (!out) {
            ctx.Error("asset \"" + j.get<std::string>() + "\" is a " + asset->typeInfo().name +
                      ", not a " + std::string(T::kTypeName));
            return false;
        }
        return true;
    }
    static Json Write(const T* t) { return t ? Json(t->assetPath) : Json(nullptr); }
};

/// A node template, written as its content path ("enemies/mini").
template <>
struct Codec<const Template*> {
    static bool Read(const Json& j, const Template*& out, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return true;
        if (!j.is_string())
            return ctx.Error(std::string("expected a template path, got ") += JsonKind(j)), false;
        if (!ctx.loadTemplate) return ctx.Error("templates cannot be read here"), false;
        std::string error;
        out = ctx.loadTemplate(j.get<std::string>(), error);
        if (!out) ctx.Error(error);
        return out != nullptr;
    }
    static Json Write(const Template* t) { return t ? Json(t->path) : Json(nullptr); }
};

}  // namespace gf
