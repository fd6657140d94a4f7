"""The level tool: what it refuses in a plan, and that the scenes it writes keep the hero on the
route: no hole in the ground, no gap in the walls round a closed area, no wall on a spawn circle.
The geometry checks read the expanded scenes as the game reads them (node positions, yaw, scale)
and test footprints on the ground plane."""
import copy
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gen_levels  # noqa: E402

# The hero's body is this wide; a gap narrower than it is no way through, a wall closer than
# this to a spawn point squeezes it.
AGENT_RADIUS = 0.5


def small_plan():
    return {
        "palette": {"sky": [0, 0, 1], "ground": [0, 1, 0], "wall": [1, 1, 1],
                    "backdrop": [0, 0, 0], "prop": [1, 0, 0], "rock": [0.5, 0.5, 0.5],
                    "sun": {}},
        "start": [0, 0],
        "route": [
            {"area": [0, 30], "radius": 10, "waves": [{"mini": 2}], "before": {"mini": 1}},
            {"bend": [20, 50]},
            {"portal": [20, 80], "radius": 8},
        ],
    }


def expand(plan):
    level = gen_levels.Level(1, gen_levels.check_plan(plan, "plan.json"))
    return level, level.scene()


def top(scene, name):
    return next(n for n in scene["nodes"] if n.get("name") == name)


def child(node, name):
    return next(c for c in node.get("children", []) if c.get("name") == name)


class Box:
    """A node's box on the ground plane: centre, turn about y (degrees), width and depth."""

    def __init__(self, x, z, yaw, sx, sz):
        self.x, self.z, self.sx, self.sz = x, z, sx, sz
        self.c, self.s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def covers(self, px, pz, grow=0.0):
        dx, dz = px - self.x, pz - self.z
        # A turn by yaw carries local +x to (cos, -sin) and local +z to (sin, cos).
        lx = dx * self.c - dz * self.s
        lz = dx * self.s + dz * self.c
        return abs(lx) <= self.sx / 2 + grow and abs(lz) <= self.sz / 2 + grow


class Polygon:
    """A flat convex floor on the ground plane, from a mesh collider's rim (its vertices
    after the first, the fan's centre), in order round it."""

    def __init__(self, node):
        x, _, z = node["position"]
        mesh = next(c for c in node["components"] if c["type"] == "MeshCollider")
        self.rim = [(x + v[0], z + v[2]) for v in mesh["vertices"][1:]]

    def covers(self, px, pz, grow=0.0):
        n = len(self.rim)
        for k in range(n):
            (ax, az), (bx, bz) = self.rim[k], self.rim[(k + 1) % n]
            ex, ez = bx - ax, bz - az
            # The rim turns clockwise seen from above (x right, z up): inside lies to the right.
            if (px - ax) * ez - (pz - az) * ex < -grow * math.hypot(ex, ez):
                return False
        return True


def box_of(node, ox=0.0, oz=0.0):
    x, _, z = node["position"]
    yaw = node.get("rotation", [0, 0, 0])[1]
    sx, _, sz = node["scale"]
    return Box(ox + x, oz + z, yaw, sx, sz)


def walls(scene):
    return [box_of(w) for w in child(top(scene, "Route"), "Walls")["children"]]


def floors(scene):
    """What the hero stands on: the ground nodes with a collider."""
    out = []
    for g in child(top(scene, "Route"), "Ground")["children"]:
        kinds = [c["type"] for c in g.get("components", [])]
        if g.get("layer") != "Ground":
            continue
        if "BoxCollider" in kinds:
            out.append(box_of(g))
        elif "MeshCollider" in kinds:
            out.append(Polygon(g))
    return out


def closed_blocker(area, gate_name):
    """The walk blocker of one of an area's gates, as it stands while the gate is shut."""
    blocker = child(gen_levels.gate_template(), "Blocker")
    gate = child(area, gate_name)
    ax, _, az = area["position"]
    gx, _, gz = gate["position"]
    yaw = gate["rotation"][1]
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    lx, lz = blocker["position"][0], blocker["position"][2]
    wx = ax + gx + lx * c + lz * s
    wz = az + gz - lx * s + lz * c
    return Box(wx, wz, yaw, blocker["scale"][0], blocker["scale"][2])


def areas(scene):
    return [c for c in top(scene, "Level")["children"]
            if any(k["type"] == "Ai_CircleArea" for k in c.get("components", []))]


def circle_area(area):
    return next(k for k in area["components"] if k["type"] == "Ai_CircleArea")


def every_scene():
    for n in range(1, gen_levels.LEVELS + 1):
        yield n, gen_levels.Level(n, gen_levels.load_plan(n)).scene()


class PlanFaults(unittest.TestCase):
    """A fault in a plan stops the tool with the plan's file and the field at fault."""

    def test_refused_plans_name_the_field(self):
        def change(path, value):
            def apply(plan):
                target = plan
                for key in path[:-1]:
                    target = target[key]
                target[path[-1]] = value
            return apply

        cases = [
            ("radius below 8", change(["route", 0, "radius"], 7), "/route/0/radius"),
            ("radius above 14", change(["route", 0, "radius"], 15), "/route/0/radius"),
            ("negative count", change(["route", 0, "waves", 0, "mini"], -1),
             "/route/0/waves/0/mini"),
            ("unknown kind", change(["route", 0, "waves", 0], {"boss": 1}),
             "/route/0/waves/0/boss"),
            ("a fraction", change(["route", 0, "waves", 0], {"mini": 1.5}),
             "/route/0/waves/0/mini"),
            ("no waves", change(["route", 0, "waves"], []), "/route/0/waves"),
            ("negative guards", change(["route", 0, "before"], {"dodge": -2}),
             "/route/0/before/dodge"),
            ("no portal at the end", lambda p: p["route"].pop(), "/route: the last stop"),
            ("a portal halfway", lambda p: p["route"].insert(0, {"portal": [0, 9], "radius": 8}),
             "/route/0: the portal is the last stop"),
            ("two kinds in a stop", change(["route", 1, "area"], [20, 50]), "/route/1"),
            ("no start", lambda p: p.pop("start"), "/start: missing"),
            ("stops too close", change(["route", 1, "bend"], [2, 44]),
             "/route/0, /route/1: too close"),
            ("too many guards", change(["route", 0, "before"], {"mini": 9}),
             "/route/0/before: more enemies"),
            ("a hairpin", change(["route", 1, "bend"], [-3, 5]),
             "its two corridors leave it too close together"),
        ]
        for name, mutate, field in cases:
            with self.subTest(name):
                plan = copy.deepcopy(small_plan())
                mutate(plan)
                with self.assertRaises(SystemExit) as stop:
                    expand(plan)
                self.assertIn("plan.json: ", str(stop.exception.code))
                self.assertIn(field, str(stop.exception.code))

    def test_a_sound_plan_expands(self):
        _, scene = expand(small_plan())
        (area,) = areas(scene)
        fields = circle_area(area)
        self.assertEqual(fields["waves"], [{"mini": 2}])
        self.assertEqual(fields["beforeAreaEnemies"], ["Level/Area 1 Guards/Mini 1"])
        self.assertEqual(fields["gates"], ["Level/Area 1/Entrance/Leaf", "Level/Area 1/Exit/Leaf"])
        self.assertEqual(fields["enemiesTemplate"],
                         ["enemies/" + k for k in gen_levels.KINDS])


class Totals(unittest.TestCase):
    def test_experience_and_enemies_per_area(self):
        xp = {"mini": 70, "dodge": 80, "flying": 200, "flyingTriple": 250, "tank": 130,
              "grab": 150}
        cases = [
            ("two minis and a tank", [{"mini": 2, "tank": 1}], {}, 270, 3),
            ("a triple-shot count of 3 makes one", [{"flyingTriple": 3}], {}, 250, 1),
            ("one per wave", [{"flyingTriple": 2}, {"flyingTriple": 1, "grab": 1}], {}, 650, 3),
            ("guards count apart", [{"dodge": 1}], {"mini": 2}, 220, 1),
        ]
        for name, waves, before, gain, count in cases:
            with self.subTest(name):
                plan = small_plan()
                plan["route"][0]["waves"] = waves
                plan["route"][0]["before"] = before
                level, _ = expand(plan)
                (t,) = level.totals(xp)
                self.assertEqual((t["xp"], t["wave_enemies"]), (gain, count))


    def test_the_docs_table_is_the_plans_table(self):
        docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                            "levels.md")
        with open(docs, encoding="utf-8") as f:
            lines = [line.rstrip("\n") for line in f]
        for row in gen_levels.table_rows(gen_levels.enemy_xp()):
            with self.subTest(row=row):
                self.assertIn(row, lines)


class Geometry(unittest.TestCase):
    """Every shipped level, as the tool expands it."""

    def test_closed_gates_and_walls_ring_every_area(self):
        # Walking out of a closed area means crossing the ring where its wall stands: every
        # point of that ring is wall or a shut gate's blocker.
        for n, scene in every_scene():
            boxes = walls(scene)
            for area in areas(scene):
                cx, _, cz = area["position"]
                ring = circle_area(area)["radius"] + gen_levels.SPAWN_MARGIN + gen_levels.WALL / 2
                shut = [closed_blocker(area, "Entrance"), closed_blocker(area, "Exit")]
                for k in range(720):
                    t = 2 * math.pi * k / 720
                    px, pz = cx + ring * math.sin(t), cz + ring * math.cos(t)
                    with self.subTest(level=n, area=area["name"], degrees=k / 2):
                        self.assertTrue(any(b.covers(px, pz) for b in boxes + shut))

    def test_the_route_has_ground_under_it_and_spawns_stay_clear_of_walls(self):
        for n, scene in every_scene():
            level = gen_levels.Level(n, gen_levels.load_plan(n))
            ground, boxes = floors(scene), walls(scene)
            # Along and across every corridor, to the walls' inner faces.
            for (ax, az), (bx, bz) in zip(level.points, level.points[1:]):
                dx, dz = gen_levels.unit(bx - ax, bz - az)
                length = math.hypot(bx - ax, bz - az)
                for s in range(int(length * 2) + 1):
                    for side in (-gen_levels.HALF, 0, gen_levels.HALF):
                        px = ax + dx * s / 2 + dz * side
                        pz = az + dz * s / 2 - dx * side
                        with self.subTest(level=n, at=(round(px, 1), round(pz, 1))):
                            self.assertTrue(any(g.covers(px, pz) for g in ground))
            # Every spawn circle: ground under it, and no wall within a body's width.
            for area in areas(scene):
                cx, _, cz = area["position"]
                radius = circle_area(area)["radius"]
                for k in range(96):
                    t = 2 * math.pi * k / 96
                    for f in (0.0, 0.5, 1.0):
                        px, pz = cx + f * radius * math.sin(t), cz + f * radius * math.cos(t)
                        with self.subTest(level=n, area=area["name"], at=(k, f)):
                            self.assertTrue(any(g.covers(px, pz) for g in ground))
                            self.assertFalse(any(b.covers(px, pz, AGENT_RADIUS) for b in boxes))

    def test_rocks_and_scenery_stand_off_the_route(self):
        for n, scene in every_scene():
            ground = floors(scene) + walls(scene)
            things = top(scene, "Rocks")["children"] + top(scene, "Scenery")["children"]
            self.assertTrue(things)
            for thing in things:
                x, _, z = thing["position"]
                with self.subTest(level=n, thing=thing["name"]):
                    self.assertFalse(any(g.covers(x, z, 0.8) for g in ground))

    def test_portal_stands_at_its_level_position_on_the_ground(self):
        table = {1: (89.86906, 237.8873), 2: (30.3, 346.7), 3: (-63.59, 330.65),
                 4: (52.3, 376.1), 5: (23.6, 360.1), 6: (30.45, 364.48), 7: (30.43, 488.8),
                 8: (22.6, 511.38), 9: (44.84, 404.82)}
        base = gen_levels.portal_template()
        for n, scene in every_scene():
            portal = next(nd for nd in scene["nodes"] if nd.get("template") == "level_flow/portal")
            (override,) = [o for o in portal["overrides"] if o["node"] == "Portal"]
            x, y, z = override["position"]
            with self.subTest(level=n):
                self.assertAlmostEqual(x, table[n][0], places=3)
                self.assertAlmostEqual(z, table[n][1], places=3)
                self.assertAlmostEqual(y + base["position"][1], 0.0, places=6)
                self.assertTrue(any(g.covers(x, z) for g in floors(scene)))


if __name__ == "__main__":
    unittest.main()
