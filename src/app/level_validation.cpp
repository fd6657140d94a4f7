#include "app/level_validation.h"

#include <cmath>
#include <cstdio>

#include "level_flow/ai_circle_area.h"
#include "level_flow/ai_gate.h"
#include "level_flow/ai_manager.h"
#include "level_flow/portal.h"
#include "platform/engine/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf {
namespace {

// A point counts as on the mesh when the walkable surface lies within this many units of it:
// the cell size of the mesh's build, and a little of its height, never a whole step away.
constexpr float kOnMesh = 0.5f;
// Directions sampled round a spawn circle, at its rim and half way in.
constexpr int kCircleSamples = 16;
// Authored positions are written to three decimals.
constexpr float kPortalTolerance = 0.01f;

std::string Point(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

bool IsUnder(const Node* node, const Node* parent) {
    for (; node; node = node->parent())
        if (node == parent) return true;
    return false;
}

struct AuthoredPortal {
    std::string path;
    Vec3 localPosition;
};

class LevelCheck {
public:
    LevelCheck(Engine& engine, const std::string& scene, std::vector<std::string>& errors)
        : scene_(engine.scene()),
          nav_(NavigationOf(engine)),
          file_("scenes/" + scene + ".json"),
          errors_(errors) {}

    void Run(const Node& level, int levelNumber, const std::vector<AuthoredPortal>& authored) {
        if (!nav_.hasMesh()) return Error(level, "the level has no walkable mesh");
        std::vector<PlayerBrain*> heroes;
        scene_.FindComponents(heroes);
        if (heroes.empty()) return Error(level, "the level has no hero (PlayerBrain)");
        const Node& hero = *heroes.front()->node();
        start_ = hero.position();
        if (!OnMesh(start_))
            Error(hero, "the hero's start " + Point(start_) + " is not on the walkable mesh");

        std::vector<Ai_CircleArea*> areas;
        level.GetComponentsInChildren(areas);
        for (Ai_CircleArea* area : areas) CheckArea(*area);

        std::vector<Portal*> portals;
        scene_.FindComponents(portals, true);
        const Portal* portal = portals.empty() ? nullptr : portals.front();
        if (!portal) {
            Error(level, "the level has no portal (Portal)");
        } else {
            CheckPortal(*portal, levelNumber, authored);
        }
        for (Ai_CircleArea* area : areas) CheckSealed(*area, portal);
        if (!areas.empty()) nav_.Rebuild();  // the mesh of the level as it starts
    }

private:
    void Error(const Node& node, const std::string& message) {
        errors_.push_back(file_ + ": " + node.Path() + ": " + message);
    }
    bool OnMesh(Vec3 p) const {
        NavMeshHit hit;
        return nav_.SamplePosition(p, hit, kOnMesh);
    }
    bool FromStart(Vec3 p) const { return nav_.IsReachable(start_, p, kOnMesh); }

    /// On the mesh and reachable; one line naming `what` otherwise. False on a fault.
    bool OnRoute(const Node& node, const std::string& what, Vec3 p) {
        if (!OnMesh(p)) {
            Error(node, what + " " + Point(p) + " is not on the walkable mesh");
            return false;
        }
        if (!FromStart(p)) {
            Error(node, what + " " + Point(p) + " cannot be reached from the hero's start");
            return false;
        }
        return true;
    }

    void CheckArea(const Ai_CircleArea& area) {
        const Node& node = *area.node();
        const Node* entrance = area.EnterAreaGateParent.get();
        const Node* exit = area.ExitAreaGateParent.get();
        if (!entrance) Error(node, "the area has no entrance gate (EnterAreaGateParent)");
        if (!exit) Error(node, "the area has no exit gate (ExitAreaGateParent)");
        if (area.gates.empty()) Error(node, "the area lists no gates (gates)");
        bool entranceListed = false, exitListed = false;
        for (size_t i = 0; i < area.gates.size(); ++i) {
            const Ai_Gate* gate = area.gates[i].get();
            if (!gate) {
                Error(node, "gates/" + std::to_string(i) + " names no gate");
                continue;
            }
            entranceListed = entranceListed || IsUnder(gate->node(), entrance);
            exitListed = exitListed || IsUnder(gate->node(), exit);
            if (!gate->walkBlocker.get())
                Error(*gate->node(), "the gate has no walk blocker (walkBlocker)");
        }
        for (const Node* parent : {entrance, exit}) {
            if (!parent) continue;
            const bool listed = parent == entrance ? entranceListed : exitListed;
            if (!listed)
                Error(node, std::string("the area lists no gate of its ") +
                                (parent == entrance ? "entrance " : "exit ") + parent->Path());
            std::vector<Ai_Gate*> leaves;
            parent->GetComponentsInChildren(leaves, true);
            for (const Ai_Gate* leaf : leaves) {
                bool found = false;
                for (const auto& g : area.gates) found = found || g.get() == leaf;
                if (!found)
                    Error(node, "the gate " + leaf->node()->Path() +
                                    " is not listed in the area's gates, so it never closes");
            }
        }
        static constexpr const char* kKinds[] = {"mini",         "dodge", "flying",
                                                 "flyingTriple", "tank",  "grab"};
        for (size_t i = 0; i < area.waves.size(); ++i) {
            const Ai_Wave& w = area.waves[i];
            const int32_t counts[] = {w.mini, w.dodge, w.flying, w.flyingTriple, w.tank, w.grab};
            for (size_t k = 0; k < 6; ++k)
                if (counts[k] < 0)
                    Error(node, "waves/" + std::to_string(i) + "/" + kKinds[k] + ": " +
                                    std::to_string(counts[k]) + " enemies is negative");
        }
        const Vec3 centre = area.CenterPosition();
        if (!OnRoute(node, "the area's centre", centre)) return;
        // Spawns are placed at ground height anywhere in the circle: its rim and half way in.
        for (float part : {1.0f, 0.5f}) {
            for (int i = 0; i < kCircleSamples; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / kCircleSamples;
                const float r = part * area.radius;
                const Vec3 p(centre.x + r * std::cos(a), 0.0f, centre.z + r * std::sin(a));
                if (!OnRoute(node,
                             "a spawn point of the area's circle of radius " + Number(area.radius),
                             p))
                    return;  // one line per circle is enough to find it
            }
        }
    }

    void CheckPortal(const Portal& portal, int levelNumber,
                     const std::vector<AuthoredPortal>& authored) {
        const Node& node = *portal.node();
        if (levelNumber < 1 || levelNumber > static_cast<int>(Portal::portalPositions.size())) {
            Error(node, "level " + std::to_string(levelNumber) + " has no portal position");
            return;
        }
        const Vec3 expected = Portal::portalPositions[static_cast<size_t>(levelNumber - 1)];
        for (const AuthoredPortal& a : authored)
            if (a.path == node.Path() && glm::length(a.localPosition - expected) > kPortalTolerance)
                Error(node, "the portal's local position " + Point(a.localPosition) +
                                " is not level " + std::to_string(levelNumber) +
                                "'s portal position " + Point(expected));
        // Where the level puts it when it plays: the table's position under its parent.
        const Node* parent = node.parent();
        portalAt_ = parent ? parent->TransformPoint(expected) : expected;
        portalKnown_ = true;
        OnRoute(node, "the portal", portalAt_);
    }

    /// Closes the area's gates as its fight does (each leaf shut, its walk blocker on), looks
    /// for a way from inside to the start or the portal, and opens them again.
    void CheckSealed(const Ai_CircleArea& area, const Portal* portal) {
        const Vec3 centre = area.CenterPosition();
        if (!area.EnterAreaGateParent.get() || !area.ExitAreaGateParent.get() || !OnMesh(centre))
            return;
        struct Saved {
            Node* leaf;
            Quat rotation;
            Node* blocker;
            bool active;
        };
        std::vector<Saved> saved;
        for (const auto& g : area.gates) {
            const Ai_Gate* gate = g.get();
            if (!gate) continue;
            Node* blocker = gate->walkBlocker.get();
            saved.push_back({gate->node(), gate->node()->localRotation(), blocker,
                             blocker && blocker->activeSelf()});
            gate->node()->SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (blocker) blocker->SetActive(true);
        }
        nav_.Rebuild();
        const Node& node = *area.node();
        if (nav_.hasMesh()) {
            if (FromStart(centre))
                Error(node,
                      "with its gates closed, a walkable path still leads from its centre "
                      "to the hero's start");
            if (portal && portalKnown_ && nav_.IsReachable(centre, portalAt_, kOnMesh))
                Error(node,
                      "with its gates closed, a walkable path still leads from its centre "
                      "to the portal");
        }
        // The next area's check builds the mesh again; the last one's is rebuilt by Run.
        for (const Saved& s : saved) {
            s.leaf->SetLocalRotation(s.rotation);
            if (s.blocker) s.blocker->SetActive(s.active);
        }
    }

    Scene& scene_;
    NavigationWorld& nav_;
    std::string file_;
    std::vector<std::string>& errors_;
    Vec3 start_{0.0f};
    Vec3 portalAt_{0.0f};
    bool portalKnown_ = false;
};

}  // namespace

void ValidateLevel(Engine& engine, const std::string& sceneName, int level,
                   std::vector<std::string>& errors) {
    // The portal moves itself to the saved level's position when it is created, so its place as
    // the file has it is read from the scene built dormant.
    std::vector<AuthoredPortal> authored;
    std::vector<std::string> readErrors;  // reported already, by the scene's own check
    engine.content().CheckScene(
        engine.scene(), sceneName, readErrors, [&](const std::vector<Node*>& roots) {
            std::vector<Portal*> portals;
            for (const Node* r : roots) r->GetComponentsInChildren(portals, true);
            for (const Portal* p : portals)
                authored.push_back({p->node()->Path(), p->node()->localPosition()});
        });
    if (!readErrors.empty() || !engine.LoadSceneNow(sceneName)) return;
    const Node* root = engine.scene().FindPath("Level");
    if (!root || !root->GetComponent<Ai_Manager>()) return;
    LevelCheck(engine, sceneName, errors).Run(*root, level, authored);
}

}  // namespace gf
