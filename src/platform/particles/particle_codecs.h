// Content codecs of the particle settings (struct members by name, see struct_codec.h).
#pragma once

#include <array>
#include <utility>

#include "platform/curves/curve_codecs.h"
#include "platform/particles/particle_settings.h"
#include "platform/reflect/struct_codec.h"

namespace gf {

// Moves particle settings between JSON and the structs that hold them. The range codec is the one
// place with parsing logic: it accepts two JSON shapes, hands the numbers to the float codec and
// reports bad input through the context. The specializations after it are compile-time tables that
// pair a JSON name with an enum value or a struct member, and the generic codecs work from them.
// Renaming a string in a table changes the content format, while renaming a member does not.
template <>
struct Codec<FloatRange> {
    static bool Read(const Json& j, FloatRange& out, ReadContext& ctx) {
        float lo = 0, hi = 0;
        // A single number makes min and max equal, so 5 becomes [5, 5] and Lerp returns 5 for any
        // t.
        if (j.is_number()) {
            if (!Codec<float>::Read(j, lo, ctx)) return false;
            return out = FloatRange(lo), true;
        }
        // The shape is checked before the elements are read, so [1], [1, 2, 3] and [1, "a"] all
        // end in the general error below.
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            if (!Codec<float>::Read(j[0], lo, ctx) || !Codec<float>::Read(j[1], hi, ctx))
                return false;
            out = FloatRange(lo, hi);
            // Equal bounds pass, so [2, 2] is valid and [3, 1] is refused. By then out already
            // holds the reversed pair, so go by the return value.
            if (out.max < out.min) return ctx.Error("a range's max is below its min"), false;
            return true;
        }
        ctx.Error(std::string("expected a number or [min, max], got ") += JsonKind(j));
        return false;
    }
    static Json Write(const FloatRange& r) {
        // A range with equal bounds is written as one number, which Read turns back into the same
        // range.
        return r.min == r.max ? Json(r.min) : Json::array({r.min, r.max});
    }
};

template <>
struct EnumMembers<SimulationSpace> {
    // The numbers must match the enumerators' values: Local is 0 and World is 1 by declaration
    // order.
    static constexpr std::array<std::pair<std::string_view, int>, 2> members{
        {{"Local", 0}, {"World", 1}}};
};
template <>
struct EnumMembers<EmitShape> {
    // Reordering EmitShape without changing these numbers would make content load as another
    // shape.
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{
        {{"Cone", 0}, {"Sphere", 1}, {"Box", 2}}};
};

template <>
struct StructFields<ParticleMain> {
    using S = ParticleMain;
    static constexpr auto fields = std::make_tuple(
        Member("duration", &S::duration), Member("looping", &S::looping),
        Member("playOnAwake", &S::playOnAwake), Member("startLifetime", &S::startLifetime),
        Member("startSpeed", &S::startSpeed), Member("startSize", &S::startSize),
        Member("startColor", &S::startColor), Member("gravityModifier", &S::gravityModifier),
        Member("simulationSpace", &S::simulationSpace), Member("maxParticles", &S::maxParticles));
};
template <>
struct StructFields<Burst> {
    using S = Burst;
    static constexpr auto fields =
        std::make_tuple(Member("time", &S::time), Member("count", &S::count),
                        Member("cycles", &S::cycles), Member("interval", &S::interval));
};
template <>
struct StructFields<ParticleEmission> {
    using S = ParticleEmission;
    static constexpr auto fields =
        std::make_tuple(Member("enabled", &S::enabled), Member("rateOverTime", &S::rateOverTime),
                        Member("bursts", &S::bursts));
};
template <>
struct StructFields<ParticleShape> {
    using S = ParticleShape;
    // The inner "shape" key picks the EmitShape, while the component's own "shape" field holds
    // this whole struct.
    static constexpr auto fields = std::make_tuple(
        Member("enabled", &S::enabled), Member("shape", &S::shape), Member("angle", &S::angle),
        Member("radius", &S::radius), Member("boxSize", &S::boxSize));
};
template <>
struct StructFields<ColorOverLifetime> {
    using S = ColorOverLifetime;
    static constexpr auto fields =
        std::make_tuple(Member("enabled", &S::enabled), Member("color", &S::color));
};
template <>
struct StructFields<SizeOverLifetime> {
    using S = SizeOverLifetime;
    static constexpr auto fields =
        std::make_tuple(Member("enabled", &S::enabled), Member("size", &S::size));
};
template <>
struct StructFields<ParticleTrails> {
    using S = ParticleTrails;
    // maxPoints is taken as authored here; ParticleSystem clamps it to 1..1024 when it sizes its
    // storage.
    static constexpr auto fields = std::make_tuple(
        Member("enabled", &S::enabled), Member("lifetime", &S::lifetime),
        Member("minVertexDistance", &S::minVertexDistance), Member("maxPoints", &S::maxPoints),
        Member("widthMultiplier", &S::widthMultiplier),
        Member("colorOverLifetime", &S::colorOverLifetime),
        Member("inheritParticleColor", &S::inheritParticleColor),
        Member("dieWithParticles", &S::dieWithParticles));
};
template <>
struct StructFields<ParticleCollision> {
    using S = ParticleCollision;
    // collidesWith stays a list of layer names here; ParticleSystem::collisionMask turns it into
    // bits.
    static constexpr auto fields =
        std::make_tuple(Member("enabled", &S::enabled), Member("collidesWith", &S::collidesWith),
                        Member("bounce", &S::bounce), Member("dampen", &S::dampen),
                        Member("lifetimeLoss", &S::lifetimeLoss), Member("radius", &S::radius),
                        Member("sendCollisionMessages", &S::sendCollisionMessages));
};

}  // namespace gf
