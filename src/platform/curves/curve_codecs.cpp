/*
 * Converts curves and gradients between JSON and their runtime types. Both readers collect keys in
 * local vectors and assign the result last, so a failed read leaves the target as it was. Small
 * helpers fetch numbers and refuse unknown keys, and scopes on the context follow the position in
 * the JSON while it is read. Both writers use the long form, whichever form was read.
 */
#include "platform/curves/curve_codecs.h"

#include <algorithm>
#include <utility>

namespace gf {

namespace {

// An absent optional key succeeds and leaves out untouched, so the caller's initial value acts as
// the default. A missing required key is reported before the scope opens, so the error belongs to
// the enclosing object.
bool ReadNumber(const Json& obj, const char* key, float& out, ReadContext& ctx, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) ctx.Error(std::string("missing \"") + key + "\"");
        return !required;
    }
    ReadContext::Scope s(ctx, key);
    return Codec<float>::Read(*it, out, ctx);
}

// Stops at the first key that is not allowed, so a misspelt optional key such as "inn" becomes an
// error and does not quietly fall back to a default.
bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, ReadContext& ctx) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            ctx.Error("unknown key \"" + it.key() + "\"");
            return false;
        }
    }
    return true;
}

}  // namespace

// An empty array is valid and gives an empty curve, which evaluates to 0.
bool Codec<Curve>::Read(const Json& j, Curve& out, ReadContext& ctx) {
    if (!j.is_array())
        return ctx.Error(std::string("expected an array of curve keys, got ") += JsonKind(j)),
               false;
    // Keys written as [t, v] (or without slopes) take smooth slopes; written slopes are kept.
    std::vector<std::pair<CurveKey, bool>> keys;  // key, slopes given
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        const Json& k = j[i];
        CurveKey key;
        bool given = false;
        if (k.is_array()) {
            if (k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                return ctx.Error("expected [time, value]"), false;
            if (!Codec<float>::Read(k[0], key.time, ctx) ||
                !Codec<float>::Read(k[1], key.value, ctx))
                return false;
        } else if (k.is_object()) {
            if (!CheckKeys(k, {"time", "value", "in", "out"}, ctx)) return false;
            if (!ReadNumber(k, "time", key.time, ctx, true) ||
                !ReadNumber(k, "value", key.value, ctx, true))
                return false;
            const bool hasIn = k.contains("in"), hasOut = k.contains("out");
            if (!ReadNumber(k, "in", key.inTangent, ctx, false) ||
                !ReadNumber(k, "out", key.outTangent, ctx, false))
                return false;
            // One written slope serves both sides: {"in": 2} also leaves at 2. A corner needs both
            // keys, as in "in": 2, "out": 0.
            if (hasIn && !hasOut) key.outTangent = key.inTangent;
            if (hasOut && !hasIn) key.inTangent = key.outTangent;
            given = hasIn || hasOut;
        } else {
            // The comma operator discards what Error returns, so the function's result here is
            // false.
            return ctx.Error(std::string("expected a curve key, got ") += JsonKind(k)), false;
        }
        keys.emplace_back(key, given);
    }
    // Sorted as pairs, so each flag stays with its key, and before smoothing, which takes slopes
    // from neighbours in time order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](auto& a, auto& b) { return a.first.time < b.first.time; });
    std::vector<CurveKey> plain;
    plain.reserve(keys.size());
    for (auto& [k, given] : keys) plain.push_back(k);
    // Smooths a copy of all keys, then takes over only those without written slopes. Smoothing
    // looks at times and values alone, so a written slope does not affect its neighbours. For [0,
    // 0], [1, 2], [2, 2] the slopes become 2, 1 and 0.
    Curve smooth(plain);
    smooth.SmoothTangents();
    for (size_t i = 0; i < plain.size(); ++i)
        if (!keys[i].second) plain[i] = smooth.keys()[i];
    // SetKeys sorts once more, which changes nothing here because the keys are already in order.
    out.SetKeys(std::move(plain));
    return true;
}

Json Codec<Curve>::Write(const Curve& curve) {
    Json a = Json::array();
    // Both slopes are written even where they were computed, so reading the result back counts
    // them as given and does not smooth again.
    for (const CurveKey& k : curve.keys())
        a.push_back(
            {{"time", k.time}, {"value", k.value}, {"in", k.inTangent}, {"out", k.outTangent}});
    return a;
}

// The array form sets colour and alpha together, while the object form keeps two separate lists
// that may differ in length and times.
bool Codec<Gradient>::Read(const Json& j, Gradient& out, ReadContext& ctx) {
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            const Json& k = j[i];
            if (!k.is_object())
                return ctx.Error(std::string("expected a gradient key, got ") += JsonKind(k)),
                       false;
            if (!CheckKeys(k, {"time", "color"}, ctx)) return false;
            float t = 0.0f;
            Color c{1.0f};
            if (!ReadNumber(k, "time", t, ctx, true)) return false;
            if (!k.contains("color")) return ctx.Error("missing \"color\""), false;
            ReadContext::Scope sc(ctx, "color");
            if (!Codec<Color>::Read(k["color"], c, ctx)) return false;
            // One short-form key becomes a colour key and an alpha key at the same time, so both
            // lists end up equally long.
            colors.push_back({t, Vec3(c)});
            alphas.push_back({t, c.a});
        }
    } else if (j.is_object()) {
        if (!CheckKeys(j, {"colors", "alphas"}, ctx)) return false;
        // Each list is optional by itself. An empty object therefore succeeds and replaces the
        // target with a gradient that has no keys, rather than keeping what it held.
        if (auto it = j.find("colors"); it != j.end()) {
            ReadContext::Scope s(ctx, "colors");
            if (!it->is_array()) return ctx.Error("expected an array"), false;
            for (size_t i = 0; i < it->size(); ++i) {
                ReadContext::Scope si(ctx, i);
                const Json& k = (*it)[i];
                if (!k.is_object()) return ctx.Error("expected {\"time\", \"color\"}"), false;
                if (!CheckKeys(k, {"time", "color"}, ctx)) return false;
                GradientColorKey key;
                if (!ReadNumber(k, "time", key.time, ctx, true)) return false;
                if (!k.contains("color")) return ctx.Error("missing \"color\""), false;
                // Opened after the presence check, so a missing colour is reported against the key
                // object and a malformed one against its "color" member.
                ReadContext::Scope sc(ctx, "color");
                if (!Codec<Vec3>::Read(k["color"], key.color, ctx)) return false;
                colors.push_back(key);
            }
        }
        if (auto it = j.find("alphas"); it != j.end()) {
            ReadContext::Scope s(ctx, "alphas");
            if (!it->is_array()) return ctx.Error("expected an array"), false;
            for (size_t i = 0; i < it->size(); ++i) {
                ReadContext::Scope si(ctx, i);
                const Json& k = (*it)[i];
                if (!k.is_object()) return ctx.Error("expected {\"time\", \"alpha\"}"), false;
                if (!CheckKeys(k, {"time", "alpha"}, ctx)) return false;
                GradientAlphaKey key;
                if (!ReadNumber(k, "time", key.time, ctx, true) ||
                    !ReadNumber(k, "alpha", key.alpha, ctx, true))
                    return false;
                alphas.push_back(key);
            }
        }
    } else {
        return ctx.Error(std::string("expected a gradient, got ") += JsonKind(j)), false;
    }
    // The constructor sorts both lists, so keys may be written in any order.
    out = Gradient(std::move(colors), std::move(alphas));
    return true;
}

// Colour and alpha keys are stored apart and need not share times, so they cannot in general be
// paired up again into the short form.
Json Codec<Gradient>::Write(const Gradient& g) {
    Json colors = Json::array(), alphas = Json::array();
    for (const auto& k : g.colorKeys())
        colors.push_back({{"time", k.time}, {"color", Codec<Vec3>::Write(k.color)}});
    for (const auto& k : g.alphaKeys()) alphas.push_back({{"time", k.time}, {"alpha", k.alpha}});
    return {{"colors", colors}, {"alphas", alphas}};
}

}  // namespace gf
