#!/usr/bin/env python3
"""Expands the level plans (tools/levels/levelN.json) into the nine level scenes.

A plan is one short file a person edits: the palette, the hero's start, and the route, a list of
stops in walking order (bends, fight areas, and last the portal), with each area's waves and the
enemies waiting in front of it. Everything else follows from it: the ground under the route, the
walls along its edges, the gates and their triggers at every area's mouths, the props, the
cosmetic rocks, the level's materials, and a top-down map (docs/levels/levelN.svg).

    python3 tools/gen_levels.py [CONTENT_DIR]
    python3 tools/gen_levels.py --table      prints the levels' table of docs/levels.md

writes content/scenes/levels/levelN.json, content/data/materials/levels/levelN/*.json, the shared
pieces content/templates/level_flow/{gate,portal}.json, and the maps into the docs/ folder beside
CONTENT_DIR. The plan format is described in docs/levels.md.
"""
import html
import json
import math
import os
import sys

from content_json import Writer, declared_defaults, mark

TOOL = "tools/gen_levels.py"
OUT = Writer(TOOL)
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PLANS = os.path.join(REPO, "tools", "levels")
LEVELS = 9

# The kinds of a wave, in the order of an area's template list and of Ai_Wave's fields.
KINDS = ["mini", "dodge", "flying", "flyingTriple", "tank", "grab"]
ENEMY_DATA = {"mini": "Mini", "dodge": "Dodge", "flying": "Flying",
              "flyingTriple": "FlyingTriple", "tank": "Tank", "grab": "Grab"}

# What the land beside the route grows (decor_node).
DECOR = ["trees", "cacti", "spikes", "crystals", "pillars"]
# Every corridor is this wide between its walls; the gate leaf spans it.
HALF = 2.5
WALL = 1.0          # wall thickness
WALL_HEIGHT = 1.3
GROUND_DEPTH = 1.0
BACKDROP_TOP = -1.2  # the land the route stands on, seen beyond the walls
BEND_RADIUS = HALF + 1.5
START_RADIUS = 5.0
# Where a ring wall's centre line meets a corridor wall's centre line, as an angle off the
# corridor's axis, and as a distance along it from the ring's centre.
SIDE = HALF + WALL / 2
# The portal's parent sits this far below the ground, so that the portal's local height (the
# table's 5.15) puts it on the ground.
PORTAL_SINK = 5.15
# Spawn points are drawn inside the area's radius; keep them off the walls.
SPAWN_MARGIN = 1.5


def r3(v):
    return [round(x, 3) for x in v]


def yaw(dx, dz):
    """The rotation about y, degrees, that turns local +z towards (dx, dz)."""
    return round(math.degrees(math.atan2(dx, dz)), 3)


def unit(dx, dz):
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def renderer(mesh, material, shadows=True):
    c = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if not shadows:
        c["castShadows"] = False
    return c


# ---------------------------------------------------------------- shared pieces (templates)

def gate_template():
    """A gate mouth: local +z is the walking direction through it, the origin on the corridor's
    axis where its walls begin. The leaf hangs on the left post and, placed open, lies along the
    corridor's left wall behind the mouth (rotation +90: an entrance, whose corridor lies at -z);
    an exit's instance turns it to -90, along the corridor beyond. The walk blocker stands in
    the mouth, off the swinging leaf, and spans the corridor and half of each wall; switched on,
    it cuts the gate out of the walkable mesh. The trigger lies a little past the mouth in the
    walking direction: inside the area for an entrance, so that the closing leaf never lands on
    the hero."""
    width = 2 * HALF
    post = lambda name, x: {
        "name": name, "layer": "Env/Blocker", "position": [x, 1.2, 0], "scale": [0.9, 1.2, 0.9],
        "components": [renderer("Cylinder", "materials/levels/GatePost"), {"type": "BoxCollider"}]}
    return {
        "name": "Gate",
        "children": [
            post("Post L", -SIDE), post("Post R", SIDE),
            {
                "name": "Leaf", "position": [-HALF, 0, 0], "rotation": [0, 90, 0],
                "components": [{"type": "Ai_Gate", "walkBlocker": "Blocker"}],
                "children": [
                    {"name": "Panel", "position": [HALF, 1.0, 0], "scale": [width, 2.0, 0.3],
                     "components": [renderer("Box", "materials/levels/GateLeaf")]},
                    {"name": "Bar", "position": [HALF, 1.55, -0.2], "scale": [width, 0.25, 0.15],
                     "components": [renderer("Box", "materials/levels/GatePost")]},
                ],
            },
            {"name": "Blocker", "active": False, "layer": "Env/Blocker",
             "position": [0, 1.0, 0], "scale": [width + WALL, 2.0, 1.0],
             "components": [{"type": "BoxCollider"},
                            {"type": "NavMeshObstacle", "carving": True,
                             "carveOnlyStationary": False}]},
            # The hero's model has no body, and two colliders without one never meet.
            {"name": "Trigger", "layer": "Ignore Raycast", "position": [0, 1.0, 2.5],
             "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                            {"type": "BoxCollider", "isTrigger": True, "size": [width + 4, 2, 2]},
                            {"type": "Ai_GateTrigger"}]},
        ],
    }


def portal_template():
    """The exit: "Portal" takes its level's position (local height 5.15) under a parent sunk by
    as much, so it stands on the ground; it faces local +z, the way the hero walks in."""
    glow = "materials/levels/PortalGlow"
    ring = "materials/levels/PortalRing"
    return {
        "name": "Portal Base", "position": [0, -PORTAL_SINK, 0],
        "children": [{
            "name": "Portal", "layer": "Ignore Raycast", "position": [0, PORTAL_SINK, 0],
            "components": [
                {"type": "Portal", "portalMiddlePoint": "Portal/Middle"},
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.6, 0],
                 "size": [3.0, 3.2, 1.6]},
            ],
            "children": [
                {"name": "Middle", "position": [0, 1.6, 0]},
                {"name": "Ring", "position": [0, 1.9, 0], "rotation": [90, 0, 0],
                 "scale": [4.6, 4.6, 4.6], "components": [renderer("Torus", ring)]},
                {"name": "Veil", "position": [0, 1.9, 0], "rotation": [90, 0, 0],
                 "scale": [2.9, 0.05, 2.9], "components": [renderer("Cylinder", glow, False)]},
                {"name": "Pillar L", "position": [-1.75, 0.9, 0], "scale": [0.5, 0.9, 0.5],
                 "components": [renderer("Cylinder", ring)]},
                {"name": "Pillar R", "position": [1.75, 0.9, 0], "scale": [0.5, 0.9, 0.5],
                 "components": [renderer("Cylinder", ring)]},
                {"name": "Step", "position": [0, 0.05, 0], "scale": [4.4, 0.05, 2.2],
                 "components": [renderer("Cylinder", glow, False)]},
            ],
        }],
    }


SHARED_MATERIALS = {
    "GatePost": {"color": [0.32, 0.27, 0.24, 1]},
    "GateLeaf": {"color": [0.62, 0.2, 0.16, 1]},
    "PortalRing": {"color": [0.42, 0.3, 0.72, 1], "emission": [0.25, 0.12, 0.5, 1]},
    "PortalGlow": {"color": [0.75, 0.55, 1.0, 1], "emission": [0.7, 0.45, 1.0, 1],
                   "castShadows": False},
}


# ---------------------------------------------------------------- plans

def load_plan(level):
    with open(os.path.join(PLANS, "level%d.json" % level), encoding="utf-8") as f:
        return check_plan(json.load(f), "tools/levels/level%d.json" % level)


def check_plan(plan, where):
    """The plan, checked field by field; a fault stops the tool with the file and the field."""
    for key in ("palette", "start", "route"):
        if key not in plan:
            sys.exit("%s: /%s: missing" % (where, key))
    decor = plan["palette"].get("decor")
    if decor is not None:
        if decor not in DECOR:
            sys.exit("%s: /palette/decor: one of %s" % (where, ", ".join(DECOR)))
        if "decorColor" not in plan["palette"]:
            sys.exit("%s: /palette/decorColor: missing" % where)
    route = plan["route"]
    if not route or "portal" not in route[-1]:
        sys.exit("%s: /route: the last stop must be the portal" % where)

    def counts(d, at):
        for k, n in d.items():
            if k not in KINDS or not isinstance(n, int) or isinstance(n, bool) or n < 0:
                sys.exit("%s: %s/%s: a count, not negative, of one of %s"
                         % (where, at, k, ", ".join(KINDS)))

    for i, stop in enumerate(route):
        kinds = [k for k in ("area", "bend", "portal") if k in stop]
        if len(kinds) != 1:
            sys.exit("%s: /route/%d: a stop is one of area, bend, portal" % (where, i))
        if "portal" in stop and i != len(route) - 1:
            sys.exit("%s: /route/%d: the portal is the last stop" % (where, i))
        if "area" in stop:
            if not 8 <= stop.get("radius", 0) <= 14:
                sys.exit("%s: /route/%d/radius: an area's radius lies in 8 to 14" % (where, i))
            if not stop.get("waves"):
                sys.exit("%s: /route/%d/waves: an area sends at least one wave" % (where, i))
            for w, wave in enumerate(stop["waves"]):
                counts(wave, "/route/%d/waves/%d" % (i, w))
            counts(stop.get("before", {}), "/route/%d/before" % i)
    plan = dict(plan, _where=where)
    return plan


def stop_point(stop):
    for k in ("area", "bend", "portal"):
        if k in stop:
            return stop[k]


def stop_radius(stop):
    if "area" in stop or "portal" in stop:
        return stop["radius"]
    return BEND_RADIUS


# ---------------------------------------------------------------- geometry

class Level:
    def __init__(self, level, plan):
        self.level = level
        self.plan = plan
        self.mat = "materials/levels/level%d/" % level
        self.ground, self.walls, self.rocks, self.props, self.decor = [], [], [], [], []
        # Kept for the map.
        self.map_corridors, self.map_rings, self.map_gates = [], [], []
        start = plan["start"]
        self.stops = [{"start": start, "radius": START_RADIUS}] + plan["route"]
        self.points = [stop_point(s) if "start" not in s else s["start"] for s in self.stops]
        self.radii = [stop_radius(s) if "start" not in s else START_RADIUS for s in self.stops]
        # The directions (angles about y, as yaw measures them) in which corridors leave each
        # stop.
        self.openings = [[] for _ in self.stops]
        for i, ((ax, az), (bx, bz)) in enumerate(zip(self.points, self.points[1:])):
            self.openings[i].append(math.atan2(bx - ax, bz - az))
            self.openings[i + 1].append(math.atan2(ax - bx, az - bz))

    def err(self, what):
        sys.exit("%s: %s" % (self.plan["_where"], what))

    @staticmethod
    def at(i):
        """Stop i's place in the plan: the start is stop 0."""
        return "/start" if i == 0 else "/route/%d" % (i - 1)

    # A ring wall's centre line runs at radius R + WALL/2; a corridor meets it at this distance
    # along its axis from the ring's centre.
    def mouth(self, i):
        rw = self.radii[i] + WALL / 2
        return math.sqrt(rw * rw - SIDE * SIDE)

    def opening(self, i):
        return math.asin(SIDE / (self.radii[i] + WALL / 2))

    def build(self):
        for i in range(len(self.stops) - 1):
            self.corridor(i, i + 1)
        for i in range(len(self.stops)):
            self.clearing(i, self.openings[i])

    def corridor(self, i, j):
        (ax, az), (bx, bz) = self.points[i], self.points[j]
        length = math.hypot(bx - ax, bz - az)
        dx, dz = unit(bx - ax, bz - az)
        a, b = self.mouth(i), self.mouth(j)
        if length - a - b < 4:
            self.err("%s, %s: too close for a corridor between them (%.1f units of wall, "
                     "at least 4)" % (self.at(i), self.at(j), length - a - b))
        rot = [0, yaw(dx, dz), 0]
        mid = [(ax + bx) / 2, -GROUND_DEPTH / 2, (az + bz) / 2]
        self.ground.append({"name": "Way %d" % len(self.ground), "layer": "Ground",
                            "position": r3(mid), "rotation": rot,
                            "scale": r3([2 * HALF + 2 * WALL, GROUND_DEPTH, length]),
                            "components": [renderer("Box", self.mat + "Ground"),
                                           {"type": "BoxCollider"}]})
        # The walls run from ring to ring, half a thickness into each ring's wall.
        wall_len = length - a - b + WALL
        centre_t = a - WALL / 2 + wall_len / 2
        for side in (-1, 1):
            px = ax + dx * centre_t + dz * side * SIDE
            pz = az + dz * centre_t - dx * side * SIDE
            self.wall([px, pz], rot, wall_len)
        self.map_corridors.append((self.points[i], self.points[j]))
        # Rocks along the way, outside the walls, left and right in turn.
        steps = int((length - a - b) // 11)
        for s in range(steps):
            t = a + (s + 0.5) * (length - a - b) / max(steps, 1)
            side = 1 if (s + i) % 2 else -1
            off = SIDE + 3.0 + (s % 3) * 0.8
            self.rock([ax + dx * t + dz * side * off, az + dz * t - dx * side * off], s + i)
        # Trees (or what the land grows) farther out, on the other side from the rocks.
        steps = int(length // 8)
        for s in range(steps):
            t = (s + 0.5) * length / max(steps, 1)
            side = -1 if (s + i) % 2 else 1
            off = SIDE + 6.0 + (s % 3) * 1.7
            self.add_decor([ax + dx * t + dz * side * off, az + dz * t - dx * side * off], s + i)

    def wall(self, at, rot, length):
        self.walls.append({"name": "Wall %d" % len(self.walls), "layer": "Env/Blocker",
                           "position": r3([at[0], WALL_HEIGHT / 2, at[1]]), "rotation": rot,
                           "scale": r3([WALL, WALL_HEIGHT, length]),
                           "components": [renderer("Box", self.mat + "Wall"),
                                          {"type": "BoxCollider"}]})

    def clear_of_route(self, at, pad):
        """Nothing of the route (a corridor with its walls, a room with its ring) lies within
        pad of `at`: a rock or a tree beside one corridor must not stand in the next."""
        x, z = at
        for (ax, az), (bx, bz) in zip(self.points, self.points[1:]):
            dx, dz = bx - ax, bz - az
            t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
            if math.hypot(x - ax - t * dx, z - az - t * dz) < SIDE + WALL / 2 + pad:
                return False
        return all(math.hypot(x - cx, z - cz) >= r + WALL + pad
                   for (cx, cz), r in zip(self.points, self.radii))

    def rock(self, at, k):
        size = 2.2 + (k * 7 % 5) * 0.35
        if not self.clear_of_route(at, size / 2 + 0.3):
            return
        self.rocks.append({"name": "Rock %d" % len(self.rocks),
                           "position": r3([at[0], BACKDROP_TOP, at[1]]),
                           "scale": r3([size, size * 0.8, size]),
                           "components": [renderer("Sphere", self.mat + "Rock"),
                                          {"type": "EnvRock"}]})

    def add_decor(self, at, k):
        kind = self.plan["palette"].get("decor")
        if not kind or not self.clear_of_route(at, 2.0):
            return
        size = 0.8 + (k * 5 % 4) * 0.15
        node = decor_node(kind, self.mat, size, (k * 47) % 360)
        node["name"] = "%s %d" % (kind.capitalize(), len(self.decor))
        node["position"] = r3([at[0], BACKDROP_TOP, at[1]])
        self.decor.append(node)

    def clearing(self, i, openings):
        (cx, cz), r = self.points[i], self.radii[i]
        # Seen: a round plateau. Walked on: a polygon reaching the walls' outer edge.
        disc = r + WALL
        self.ground.append({"name": "Clearing %d" % i, "layer": "Ground",
                            "position": r3([cx, -GROUND_DEPTH / 2, cz]),
                            "scale": r3([2 * disc + 0.6, GROUND_DEPTH / 2, 2 * disc + 0.6]),
                            "components": [renderer("Cylinder", self.mat + "Ground")]})
        self.ground.append(floor_disc("Floor %d" % i, [cx, cz], disc))
        # The ring wall: chords along the free arcs between the openings.
        rw = r + WALL / 2
        half = self.opening(i)
        ops = sorted(o % (2 * math.pi) for o in openings)
        for a, b in zip(ops, ops[1:]):
            if b - a < 2 * half + 0.15:
                self.err("%s: its two corridors leave it too close together" % self.at(i))
        if len(ops) > 1 and ops[0] + 2 * math.pi - ops[-1] < 2 * half + 0.15:
            self.err("%s: its two corridors leave it too close together" % self.at(i))
        for k, o in enumerate(ops):
            start = o + half
            end = (ops[k + 1] if k + 1 < len(ops) else ops[0] + 2 * math.pi) - half
            arc = end - start
            pieces = max(1, math.ceil(arc * rw / 3.2))
            for p in range(pieces):
                t0 = start + arc * p / pieces
                t1 = start + arc * (p + 1) / pieces
                x0, z0 = cx + rw * math.sin(t0), cz + rw * math.cos(t0)
                x1, z1 = cx + rw * math.sin(t1), cz + rw * math.cos(t1)
                chord = math.hypot(x1 - x0, z1 - z0)
                self.wall([(x0 + x1) / 2, (z0 + z1) / 2], [0, yaw(x1 - x0, z1 - z0), 0],
                          chord + 0.7)
        self.map_rings.append(((cx, cz), r))
        # Rocks round the outside of areas and the portal's clearing.
        if r >= 8:
            for k in range(6):
                t = (k + 0.5) * 2 * math.pi / 6 + i
                if any(abs((t - o + math.pi) % (2 * math.pi) - math.pi) < half + 0.5
                       for o in ops):
                    continue
                d = r + WALL + 3.0 + (k % 2) * 1.5
                self.rock([cx + d * math.sin(t), cz + d * math.cos(t)], k + i)
        for k in range(9):
            t = (k + 0.25) * 2 * math.pi / 9 + i
            d = r + WALL + 7.0 + (k % 3) * 2.0
            self.add_decor([cx + d * math.sin(t), cz + d * math.cos(t)], k + i)

    # ------------------------------------------------------------ the fights

    def props_in(self, i, openings, count):
        """Throwables inside a clearing, away from its mouths."""
        (cx, cz), r = self.points[i], self.radii[i]
        placed = 0
        k = 0
        while placed < count and k < 24:
            t = (k * 2.39996 + i) % (2 * math.pi)  # the golden angle spreads them
            k += 1
            if any(abs((t - o + math.pi) % (2 * math.pi) - math.pi) < 0.6 for o in openings):
                continue
            d = r * (0.55 + 0.15 * (k % 3))
            at = [cx + d * math.sin(t), cz + d * math.cos(t)]
            barrel = len(self.props) % 2 == 1
            name = ("Barrel %d" if barrel else "Crate %d") % len(self.props)
            # A barrel's look is a cylinder, two units tall before scaling; its box matches it.
            look = renderer("Cylinder" if barrel else "Box", self.mat + "Prop")
            box = {"type": "BoxCollider", "size": [1, 2, 1]} if barrel else {"type": "BoxCollider"}
            node = {"name": name, "layer": "Env/Interactable",
                    "position": r3([at[0], 0.35, at[1]]),
                    "rotation": [0, round(math.degrees(t)), 0],
                    "scale": [0.6, 0.35, 0.6] if barrel else [0.7, 0.7, 0.7],
                    "components": [look, {"type": "Rigidbody", "isKinematic": True, "mass": 1},
                                   box, {"type": "EnvInteractableBase"}]}
            self.props.append(node)
            placed += 1

    def level_node(self):
        areas, guards = [], []
        openings = self.openings
        self.props_in(0, openings[0], self.plan.get("startProps", 1))
        k = 0
        for i, stop in enumerate(self.stops):
            if "portal" in stop:
                self.props_in(i, openings[i], stop.get("props", 0))
            if "area" not in stop:
                continue
            k += 1
            area, group = self.area(k, i, stop)
            areas.append(area)
            if group:
                guards.append(group)
            self.props_in(i, openings[i], stop.get("props", 2))
        return {"name": "Level", "components": [{"type": "Ai_Manager"}],
                "children": areas + guards}

    def area(self, k, i, stop):
        (cx, cz), r = self.points[i], self.radii[i]
        path = "Level/Area %d" % k
        px, pz = self.points[i - 1]
        nx, nz = self.points[i + 1]
        din = unit(cx - px, cz - pz)       # walking in
        dout = unit(nx - cx, nz - cz)      # walking out
        m = self.mouth(i)
        ent = [-din[0] * m, -din[1] * m]   # local to the area's centre
        ext = [dout[0] * m, dout[1] * m]
        self.map_gates.append(((cx + ent[0], cz + ent[1]), din))
        self.map_gates.append(((cx + ext[0], cz + ext[1]), dout))
        entrance = {"template": "level_flow/gate", "name": "Entrance",
                    "position": r3([ent[0], 0, ent[1]]), "rotation": [0, yaw(*din), 0],
                    "overrides": [{"node": "Trigger", "components": {"Ai_GateTrigger": {
                        "enteringAreaGate": True, "circleArea": path}}}]}
        exit_ = {"template": "level_flow/gate", "name": "Exit",
                 "position": r3([ext[0], 0, ext[1]]), "rotation": [0, yaw(*dout), 0],
                 "overrides": [{"node": "Leaf", "rotation": [0, -90, 0]}]}
        # Enemies waiting in the corridor in front of the entrance, facing the way the hero
        # comes from.
        before = []
        group = None
        wanted = [(kind, n) for kind in KINDS for n in range(stop.get("before", {}).get(kind, 0))]
        if wanted:
            corridor = math.hypot(cx - px, cz - pz) - m - self.mouth(i - 1)
            children = []
            for j, (kind, _) in enumerate(wanted):
                back = m + 3.5 + 1.8 * j
                if back > m + corridor - 1.5:
                    self.err("%s/before: more enemies than the corridor in front holds"
                             % self.at(i))
                side = 1.2 if j % 2 else -1.2
                at = [cx - din[0] * back + din[1] * side, cz - din[1] * back - din[0] * side]
                name = "%s %d" % (kind.capitalize() if kind != "flyingTriple" else
                                  "FlyingTriple", j + 1)
                children.append({"template": "enemies/" + kind, "name": name,
                                 "position": r3([at[0], 0, at[1]]),
                                 "rotation": [0, yaw(-din[0], -din[1]), 0]})
                before.append("Level/Area %d Guards/%s" % (k, name))
            group = {"name": "Area %d Guards" % k, "children": children}
        waves = [{kind: w[kind] for kind in KINDS if w.get(kind)} for w in stop.get("waves", [])]
        node = {"name": "Area %d" % k, "position": r3([cx, 0, cz]),
                "components": [{
                    "type": "Ai_CircleArea",
                    "enemiesTemplate": ["enemies/" + kind for kind in KINDS],
                    "gates": [path + "/Entrance/Leaf", path + "/Exit/Leaf"],
                    "areaCenterPoint": path + "/Center",
                    "EnterAreaGateParent": path + "/Entrance",
                    "ExitAreaGateParent": path + "/Exit",
                    "radius": round(r - SPAWN_MARGIN, 3),
                    "beforeAreaEnemies": before,
                    "waves": waves}],
                "children": [{"name": "Center"}, entrance, exit_]}
        return node, group

    # ------------------------------------------------------------ the scene

    def scene(self):
        plan, pal = self.plan, self.plan["palette"]
        self.build()
        level = self.level_node()
        sx, sz = plan["start"]
        first = self.points[1]
        face = yaw(first[0] - sx, first[1] - sz)
        portal_at = stop_point(self.stops[-1])
        before_portal = self.points[-2]
        portal_face = yaw(portal_at[0] - before_portal[0], portal_at[1] - before_portal[1])
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        margin = 45
        backdrop = {"name": "Backdrop",
                    "position": r3([(min(xs) + max(xs)) / 2, BACKDROP_TOP - 0.5,
                                    (min(zs) + max(zs)) / 2]),
                    "scale": r3([max(xs) - min(xs) + 2 * margin, 1,
                                 max(zs) - min(zs) + 2 * margin]),
                    "components": [renderer("Box", self.mat + "Backdrop", False)]}
        sun = pal["sun"]
        light = {"type": "DirectionalLight", "intensity": sun.get("intensity", 0.62),
                 "shadowStrength": 0.6, "shadowDistance": 30}
        for key in ("color", "ambientSky", "ambientGround"):
            if key in sun:
                light[key] = sun[key] + [1] if len(sun[key]) == 3 else sun[key]
        nodes = [
            {"template": "framework/round_systems"},
            {"name": "Main Camera", "tag": "MainCamera", "position": r3([sx, 9, sz - 9]),
             "rotation": [35, 0, 0],
             "components": [
                 {"type": "Camera", "fieldOfView": 70, "backgroundColor": pal["sky"] + [1]},
                 {"type": "CameraFollowRig", "followOffset": [0, 9, -9], "damping": 0.15,
                  "lookAtTarget": False},
                 {"type": "PlayerCamera", "bendAmount": 1.5, "bendSpeed": 2}]},
            {"name": "Sun", "rotation": sun.get("rotation", [50, -35, 0]),
             "components": [light]},
            level,
            {"name": "Route", "children": [
                {"name": "Ground", "children": self.ground},
                {"name": "Walls", "children": self.walls},
                backdrop]},
            {"template": "level_flow/portal",
             "overrides": [{"node": "Portal",
                            "position": r3([portal_at[0], PORTAL_SINK, portal_at[1]]),
                            "rotation": [0, portal_face, 0]}]},
            {"name": "Throwables", "children": self.props},
            {"name": "Scenery", "children": self.decor},
            {"name": "Rocks",
             "components": [{"type": "EnvCosmetics",
                             "rocks": ["Rocks/" + r["name"] for r in self.rocks],
                             "distance": -9, "duration": 1.5, "ease": "InOutSine"}],
             "children": self.rocks},
            {"template": "framework/effects"},
            {"template": "player/hero", "position": r3([sx, 0, sz]), "rotation": [0, face, 0]},
            # The arrow beside the hero toward the next gate, then the portal, after idle time.
            {"template": "player/guide"},
            health_bar(sx, sz),
            {"name": "Nearby", "components": [{"type": "PlayerTeamTargetFinder",
                                               "detectionRadius": 10,
                                               "eagleDetectionRadius": 15}]},
            {"name": "Input", "components": [{"type": "PlayerInput"}]},
            # The group over the joystick shows or hides its picture by the player's setting.
            {"name": "UI", "components": [
                {"type": "Group", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                {"type": "UI_Joystick"}],
             "children": [{"name": "Joystick", "components": [
                {"type": "Joystick", "anchorMin": [0, 0.4], "anchorMax": [1, 1]}]}]},
            # The HUD's start screen starts the round; it hides and holds the joystick above.
            {"template": "ui/hud",
             "overrides": [{"node": "", "components": {"UI_Manager": {"joystick": "UI"}}}]},
        ]
        return {"nodes": nodes}

    def materials(self):
        pal = self.plan["palette"]
        out = {}
        for key in ("Ground", "Wall", "Backdrop", "Prop", "Rock"):
            out[key] = {"type": "Material", "color": pal[key.lower()] + [1]}
        if "decor" in pal:
            out["Decor"] = {"type": "Material", "color": pal["decorColor"] + [1]}
            if "decorGlow" in pal:
                out["Decor"]["emission"] = pal["decorGlow"] + [1]
        if "backdropGlow" in pal:
            out["Backdrop"]["emission"] = pal["backdropGlow"] + [1]
        return out

    # ------------------------------------------------------------ the numbers and the map

    def totals(self, xp):
        areas = []
        for stop in self.stops:
            if "area" not in stop:
                continue
            count, gain = 0, 0
            for w in stop.get("waves", []):
                for kind in KINDS:
                    n = w.get(kind, 0)
                    # At most one triple-shot flyer is created per wave.
                    if kind == "flyingTriple":
                        n = min(n, 1)
                    count += n
                    gain += n * xp[kind]
            before = sum(stop.get("before", {}).values())
            gain += sum(n * xp[kind] for kind, n in stop.get("before", {}).items())
            areas.append({"waves": len(stop.get("waves", [])), "wave_enemies": count,
                          "before": before, "xp": gain})
        return areas

    def svg(self, xp):
        pts = self.points
        pad = 20
        minx = min(p[0] - r for p, r in zip(pts, self.radii)) - pad
        maxx = max(p[0] + r for p, r in zip(pts, self.radii)) + pad
        minz = min(p[1] - r for p, r in zip(pts, self.radii)) - pad
        maxz = max(p[1] + r for p, r in zip(pts, self.radii)) + pad
        pal = self.plan["palette"]
        hexc = lambda c: "#%02x%02x%02x" % tuple(int(max(0, min(1, v)) * 255) for v in c[:3])
        sx = lambda x: round(x - minx, 2)
        sz = lambda z: round(maxz - z, 2)  # north (+z) up
        w, h = round(maxx - minx, 2), round(maxz - minz, 2)
        out = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %s %s" width="%d" '
               'height="%d" font-family="sans-serif">' % (w, h, int(w * 4), int(h * 4))]
        out.append('<rect width="%s" height="%s" fill="%s"/>' % (w, h, hexc(pal["backdrop"])))
        # Ring walls, then the corridors over them, then the clearings' floors over the
        # corridors' walls: each mouth shows as a gap in its ring.
        for (c, r) in self.map_rings:
            out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>'
                       % (sx(c[0]), sz(c[1]), r + WALL / 2, hexc(pal["wall"]), WALL))
        for colour, width in ((pal["wall"], 2 * SIDE + WALL), (pal["ground"], 2 * HALF)):
            for (a, b) in self.map_corridors:
                out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s"/>'
                           % (sx(a[0]), sz(a[1]), sx(b[0]), sz(b[1]), hexc(colour), width))
        for (c, r) in self.map_rings:
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                       % (sx(c[0]), sz(c[1]), r, hexc(pal["ground"])))
        for (p, d) in self.map_gates:
            ox, oz = d[1] * HALF, -d[0] * HALF
            out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#c0392b" '
                       'stroke-width="1.2"/>' % (sx(p[0] - ox), sz(p[1] - oz), sx(p[0] + ox),
                                                  sz(p[1] + oz)))
        k = 0
        totals = self.totals(xp)
        for stop, p in zip(self.stops, pts):
            if "area" not in stop:
                continue
            t = totals[k]
            k += 1
            label = "Area %d" % k
            detail = "%d waves, %d enemies" % (t["waves"], t["wave_enemies"])
            if t["before"]:
                detail += " + %d before" % t["before"]
            out.append('<text x="%s" y="%s" font-size="3.2" text-anchor="middle">%s</text>'
                       % (sx(p[0]), sz(p[1]) - 1, html.escape(label)))
            out.append('<text x="%s" y="%s" font-size="2.4" text-anchor="middle">%s</text>'
                       % (sx(p[0]), sz(p[1]) + 2.5, html.escape(detail)))
        s = pts[0]
        out.append('<circle cx="%s" cy="%s" r="1.8" fill="#27ae60"/>' % (sx(s[0]), sz(s[1])))
        out.append('<text x="%s" y="%s" font-size="3" text-anchor="middle">start</text>'
                   % (sx(s[0]), sz(s[1]) - 2.6))
        p = pts[-1]
        out.append('<circle cx="%s" cy="%s" r="2.2" fill="#8e44ad"/>' % (sx(p[0]), sz(p[1])))
        out.append('<text x="%s" y="%s" font-size="3" text-anchor="middle">portal</text>'
                   % (sx(p[0]), sz(p[1]) - 3))
        out.append('<text x="3" y="6" font-size="4.5">Level %d: %s</text>'
                   % (self.level, html.escape(self.plan.get("name", ""))))
        out.append("</svg>")
        return "\n".join(out)


FLOOR_SIDES = 16


def floor_disc(name, at, inradius):
    """The walkable floor of a room: a flat polygon at height 0 whose edges touch the circle of
    `inradius`, a fan about its centre, each triangle facing up."""
    rim = inradius / math.cos(math.pi / FLOOR_SIDES)
    vertices = [[0, 0, 0]]
    for k in range(FLOOR_SIDES):
        t = 2 * math.pi * k / FLOOR_SIDES
        vertices.append(r3([rim * math.sin(t), 0, rim * math.cos(t)]))
    indices = []
    for k in range(FLOOR_SIDES):
        indices += [0, 1 + k, 1 + (k + 1) % FLOOR_SIDES]
    return {"name": name, "layer": "Ground", "position": r3([at[0], 0, at[1]]),
            "components": [{"type": "MeshCollider", "vertices": vertices, "indices": indices}]}


def decor_node(kind, mat, size, turn):
    """Scenery on the land beside the route, for the look only: no collider, off the walkable
    mesh. Its origin is its foot."""
    def part(name, mesh, material, pos, scale, rot=(0, 0, 0)):
        n = {"name": name, "position": r3(pos), "scale": r3(scale),
             "components": [renderer(mesh, material)]}
        if any(rot):
            n["rotation"] = list(rot)
        return n
    main, trunk = mat + "Decor", mat + "Wall"
    k = size
    shapes = {
        "trees": [part("Trunk", "Cylinder", trunk, [0, 0.6 * k, 0], [0.45 * k, 0.6 * k, 0.45 * k]),
                  part("Crown", "Cone", main, [0, 2.4 * k, 0], [2.6 * k, 3.0 * k, 2.6 * k]),
                  part("Top", "Cone", main, [0, 3.6 * k, 0], [1.8 * k, 2.0 * k, 1.8 * k])],
        "cacti": [part("Stem", "Capsule", main, [0, 1.3 * k, 0], [0.8 * k, 1.3 * k, 0.8 * k]),
                  part("Arm", "Capsule", main, [0.6 * k, 1.5 * k, 0], [0.5 * k, 0.6 * k, 0.5 * k]),
                  part("Arm 2", "Capsule", main, [-0.55 * k, 1.1 * k, 0],
                       [0.45 * k, 0.5 * k, 0.45 * k])],
        "spikes": [part("Spike", "Cone", main, [0, 1.6 * k, 0], [1.4 * k, 3.2 * k, 1.4 * k]),
                   part("Spike 2", "Cone", main, [0.8 * k, 0.9 * k, 0.3 * k],
                        [0.9 * k, 1.8 * k, 0.9 * k], (0, 0, -14))],
        "crystals": [part("Crystal", "Cone", main, [0, 1.5 * k, 0], [1.0 * k, 3.0 * k, 1.0 * k],
                          (8, 0, 6)),
                     part("Crystal 2", "Cone", main, [0.7 * k, 0.9 * k, 0],
                          [0.7 * k, 1.8 * k, 0.7 * k], (0, 0, -24)),
                     part("Crystal 3", "Cone", main, [-0.6 * k, 0.7 * k, 0.3 * k],
                          [0.6 * k, 1.4 * k, 0.6 * k], (18, 0, 20))],
        "pillars": [part("Shaft", "Cylinder", main, [0, 1.6 * k, 0], [1.1 * k, 1.6 * k, 1.1 * k]),
                    part("Cap", "Box", trunk, [0, 3.3 * k, 0], [1.6 * k, 0.3 * k, 1.6 * k])],
    }
    return {"name": kind, "rotation": [0, turn, 0], "children": shapes[kind]}


def health_bar(x, z):
    image = lambda size, color, radius, extra: {
        "type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": size,
        "color": color, "cornerRadius": radius, **extra}
    return {"name": "HeroHealthBar", "position": r3([x, 2.5, z]),
            "components": [{"type": "WorldCanvas", "size": [200, 30], "worldWidth": 1.1},
                           {"type": "PlayerHealthCanvas", "healthBarImg": "HeroHealthBar/Fill"}],
            "children": [
                {"name": "Back", "components": [image([0, 0], [0.1, 0.1, 0.14, 0.85], 15, {})]},
                {"name": "Fill", "components": [image([-8, -8], [0.3, 0.85, 0.35, 1], 11,
                                                      {"fillMethod": "Horizontal",
                                                       "fillAmount": 1})]}]}


def enemy_xp():
    """Each kind's experience, as its data asset holds it (or the declared default)."""
    default = declared_defaults()["types"]["EnemyData"]["xp"]
    out = {}
    for kind, name in ENEMY_DATA.items():
        with open(os.path.join(REPO, "content", "data", "EnemyData", name + ".json"),
                  encoding="utf-8") as f:
            text = "".join(line for line in f if not line.startswith("//"))
        out[kind] = json.loads(text).get("xp", default)
    return out


def table_rows(xp):
    """The levels' table in docs/levels.md, one line per level."""
    rows = []
    for n in range(1, LEVELS + 1):
        lv = Level(n, load_plan(n))
        totals = lv.totals(xp)
        waves = sum(t["waves"] for t in totals)
        wave_enemies = sum(t["wave_enemies"] for t in totals)
        before = sum(t["before"] for t in totals)
        rows.append("| %d | %s | %d | %d | %d | %d | %d |" % (
            n, lv.plan.get("name", ""), len(totals), waves, wave_enemies, before,
            sum(t["xp"] for t in totals)))
    return rows


def main():
    if sys.argv[1:] == ["--table"]:
        print("\n".join(table_rows(enemy_xp())))
        return
    OUT.node_file("templates/level_flow/gate.json", gate_template())
    OUT.node_file("templates/level_flow/portal.json", portal_template())
    for name, fields in SHARED_MATERIALS.items():
        OUT.asset_file("data/materials/levels/%s.json" % name, dict({"type": "Material"}, **fields))
    xp = enemy_xp()
    docs = os.path.join(os.path.dirname(OUT.root), "docs", "levels")
    os.makedirs(docs, exist_ok=True)
    for n in range(1, LEVELS + 1):
        lv = Level(n, load_plan(n))
        OUT.scene_file("scenes/levels/level%d.json" % n, lv.scene())
        for name, asset in lv.materials().items():
            OUT.asset_file("data/materials/levels/level%d/%s.json" % (n, name), asset)
        with open(os.path.join(docs, "level%d.svg" % n), "w", encoding="utf-8") as f:
            f.write("<!-- " + mark(TOOL).strip()[3:] + " -->\n" + lv.svg(xp) + "\n")


if __name__ == "__main__":
    main()
