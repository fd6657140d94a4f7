// A codec for a plain settings struct written as a JSON object of named members:
//
//   template <> struct StructFields<Burst> {
//       static constexpr auto fields = std::make_tuple(Member("time", &Burst::time),
//       Member("count", &Burst::count));
//   };
//
// Members absent from the object keep their defaults; an unknown key is an error at its path.
#pragma once

#include <string_view>
#include <tuple>

#include "platform/reflect/codec.h"

namespace gf {

template <class S>
struct StructFields;

template <class S, class V>
struct MemberRef {
    std::string_view name;
    V S::*member;
};
template <class S, class V>
constexpr MemberRef<S, V> Member(std::string_view name, V S::*member) {
    return {name, member};
}

template <class S>
requires requires {
    StructFields<S>::fields;
}
struct Codec<S> {
    static bool Read(const Json& j, S& out, ReadContext& ctx) {
        if (!j.is_object())
            return ctx.Error(std::string("expected an object, got ") += JsonKind(j)), false;
        bool ok = true;
        for (auto it = j.begin(); it != j.end() && ok; ++it) {
            bool known = false;
            ReadContext::Scope s(ctx, it.key());
            std::apply(
                [&](const auto&... m) {
                    ((m.name == it.key()
                          ? (known = true, ok = ReadMember(*it, out.*(m.member), ctx) && ok)
                          : false),
                     ...);
                },
                StructFields<S>::fields);
            if (!known) {
                ctx.Error("unknown key \"" + it.key() + "\"");
                ok = false;
            }
        }
        return ok;
    }
    static Json Write(const S& v) {
        Json o = Json::object();
        std::apply(
            [&](const auto&... m) { ((o[std::string(m.name)] = WriteMember(v.*(m.member))), ...); },
            StructFields<S>::fields);
        return o;
    }

private:
    template <class V>
    static bool ReadMember(const Json& j, V& out, ReadContext& ctx) {
        return Codec<V>::Read(j, out, ctx);
    }
    template <class V>
    static Json WriteMember(const V& v) {
        return Codec<V>::Write(v);
    }
};

}  // namespace gf
