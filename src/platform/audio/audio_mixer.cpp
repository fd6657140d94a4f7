/*
 * Turns a tree of named groups with decibel volumes into linear gains, and reads and writes those
 * groups as JSON. Groups refer to their parents by name, so each step up the tree is a fresh
 * lookup in the group list and no pointers need repair when the list changes. Exposed parameters
 * are aliases: setting one writes the volume of the group it names, which the next GroupGain call
 * picks up. The walks up the tree are bounded by the number of groups, so they end even on content
 * that Validate would reject.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/type_builder.h"

namespace gf {

float DbToGain(float decibels) {
    // The negated test also sends NaN to silence. Above the floor, 20 dB gives 10, 0 dB gives 1
    // and -20 dB gives 0.1.
    if (!(decibels > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float GainToDb(float gain) {
    if (!(gain > 0.0f)) return kSilenceDb;
    // Tiny gains are raised to the floor: 0.00001 would be -100 dB and comes back as -80.
    return std::max(kSilenceDb, 20.0f * std::log10(gain));
}

// Only the name is required; a missing parent or volume leaves what `out` already holds. Each
// later read stands to the left of `&& ok`, so it still runs after an earlier field failed and one
// pass can report several errors.
bool Codec<MixerGroup>::Read(const Json& j, MixerGroup& out, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("name"))
        return ctx.Error("expected {\"name\": ..., \"parent\": ...}"), false;
    bool ok = true;
    {
        ReadContext::Scope s(ctx, "name");
        ok = Codec<std::string>::Read(j["name"], out.name, ctx);
    }
    if (j.contains("parent")) {
        ReadContext::Scope s(ctx, "parent");
        ok = Codec<std::string>::Read(j["parent"], out.parent, ctx) && ok;
    }
    if (j.contains("volume")) {
        ReadContext::Scope s(ctx, "volume");
        ok = Codec<float>::Read(j["volume"], out.volume, ctx) && ok;
    }
    return ok;
}

Json Codec<MixerGroup>::Write(const MixerGroup& g) {
    return Json{{"name", g.name}, {"parent", g.parent}, {"volume", g.volume}};
}

bool Codec<ExposedParameter>::Read(const Json& j, ExposedParameter& out, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j.contains("group"))
        return ctx.Error("expected {\"name\": ..., \"group\": ...}"), false;
    bool ok;
    {
        ReadContext::Scope s(ctx, "name");
        ok = Codec<std::string>::Read(j["name"], out.name, ctx);
    }
    ReadContext::Scope s(ctx, "group");
    // The read comes first in the condition so that a bad name does not hide a bad group.
    return Codec<std::string>::Read(j["group"], out.group, ctx) && ok;
}

Json Codec<ExposedParameter>::Write(const ExposedParameter& p) {
    return Json{{"name", p.name}, {"group", p.group}};
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& t) {
    t.Field("groups", &AudioMixer::groups)
        .Field("exposedParameters", &AudioMixer::exposedParameters);
}
GF_REGISTER(AudioMixer)

const MixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    // The first match wins. The pointer refers into `groups`, so adding or removing groups can
    // invalidate it.
    for (const MixerGroup& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

MixerGroup* AudioMixer::FindGroupMutable(std::string_view name) {
    // The cast only takes back the const that as_const added; the mixer itself is not const here.
    return const_cast<MixerGroup*>(std::as_const(*this).FindGroup(name));
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (const ExposedParameter& p : exposedParameters)
        if (p.name == parameter) {
            MixerGroup* g = FindGroupMutable(p.group);
            if (!g) return false;
            // 30 dB is stored as 20 and -100 as -80. Infinities of either sign and NaN are stored
            // as silence, so no later gain is computed from them.
            g->volume =
                std::isfinite(decibels) ? std::clamp(decibels, kSilenceDb, 20.0f) : kSilenceDb;
            return true;
        }
    return false;
}

// `decibels` is left untouched when the result is false, so a caller can preset a default.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const ExposedParameter& p : exposedParameters)
        if (p.name == parameter)
            if (const MixerGroup* g = FindGroup(p.group)) {
                decibels = g->volume;
                return true;
            }
    return false;
}

// A group counts as below itself, which is how FindMatchingGroups includes the named group. An
// unknown parent ends the walk just as the top does.
bool AudioMixer::IsBelow(const MixerGroup& group, std::string_view ancestor) const {
    const MixerGroup* g = &group;
    for (size_t depth = 0; g && depth <= groups.size(); ++depth) {
        if (g->name == ancestor) return true;
        g = g->parent.empty() ? nullptr : FindGroup(g->parent);
    }
    return false;
}

std::vector<const MixerGroup*> AudioMixer::FindMatchingGroups(std::string_view path) const {
    const size_t slash = path.rfind('/');
    // Only the last part of the path is looked up: "Master/Effects" searches for "Effects", and
    // the part before the slash is not checked.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::vector<const MixerGroup*> out;
    for (const MixerGroup& g : groups)
        if (IsBelow(g, name)) out.push_back(&g);
    return out;
}

float AudioMixer::GroupGain(std::string_view name) const {
    if (name.empty()) return 1.0f;
    const MixerGroup* g = FindGroup(name);
    if (!g) return 0.0f;
    float gain = 1.0f;
    // Bounded by the group count, so a loop in bad content cannot hang the mixer.
    for (size_t depth = 0; g && depth <= groups.size(); ++depth) {
        // Multiplying gains equals adding decibels: a group at -20 dB under a parent at -20 dB
        // gives 0.1 * 0.1 = 0.01, or -40 dB. One silent ancestor makes the whole product 0.
        gain *= DbToGain(g->volume);
        g = g->parent.empty() ? nullptr : FindGroup(g->parent);
    }
    return gain;
}

// Stops at the first problem found. An ancestor with an unknown parent merely ends the walk of the
// groups below it, and is reported on its own turn.
bool AudioMixer::Validate(std::string& error) const {
    for (const MixerGroup& g : groups) {
        if (!g.parent.empty() && !FindGroup(g.parent))
            return error = "group \"" + g.name + "\" has an unknown parent \"" + g.parent + "\"",
                   false;
        const MixerGroup* p = &g;
        for (size_t depth = 0; p; ++depth) {
            // Without a loop a walk visits each group at most once. With 3 groups it has ended by
            // depth 3, so a group still present at depth 4 proves a loop.
            if (depth > groups.size())
                return error = "group \"" + g.name + "\" is its own ancestor", false;
            p = p->parent.empty() ? nullptr : FindGroup(p->parent);
        }
    }
    for (const ExposedParameter& p : exposedParameters)
        if (!FindGroup(p.group))
            return error =
                       "parameter \"" + p.name + "\" names an unknown group \"" + p.group + "\"",
                   false;
    return true;
}

}  // namespace gf
