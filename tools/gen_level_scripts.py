#!/usr/bin/env python3
"""Writes the end-to-end script of each level from its plan (tools/levels/levelN.json).

    python3 tools/gen_level_scripts.py [CONTENT_DIR]

writes tests/e2e/level_N.json and level_N.args beside CONTENT_DIR (the repository's by default;
tools/regenerate.py passes a scratch folder and compares). A script plays its level as a player
would move: PLAY is tapped, then for each fight area in turn the hero walks with a thumb
on the joystick through the route's bends, the entrance gate and into the area's centre; the
script checks the area shut behind him, the guide pointing at its exit, and its first enemies
placed, fells every live enemy each half second until the area opens, and checks it open again.
After the last area the portal has risen and the guide points at it; the hero walks into it, the round is won once and the saved level advances. The walk's
goals are node paths of the level scene, so the scripts follow an area or a bend that moves;
a plan that adds a stop changes its script here.
"""
import json
import os
import sys

TOOL = "tools/gen_level_scripts.py"
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PLANS = os.path.join(REPO, "tools", "levels")
LEVELS = 9
# Damage that fells any enemy at once.
FELL = {"do": "call", "all": "EnemyBrainBase", "op": "TakeDamage", "args": [1000000000]}
# Half a second between fellings: a wave has little time to hurt the hero, and the pause of a
# split placement (from level 7) passes in a dozen rounds.
FIGHT_ROUNDS = 400
SEED = 7
# A full experience bar stops the game behind three cards (and from level 7 a free offer comes
# as the level opens); the player takes the first card and plays on. Not taken when no choice
# is up.
TAKE_CARD = {"do": "if", "when": {"time": "scale", "expect": 0},
             "steps": [{"do": "click", "widget": "HUD/UpgradePanel/Card0"},
                       {"do": "run", "seconds": 1}]}
# Experience lands about two seconds after the last kill and the choice comes a second after the
# bar fills: the player waits it out before walking on, so no choice stops a walk half way.
SETTLE = {"do": "repeat", "times": 3, "steps": [{"do": "run", "seconds": 2}, TAKE_CARD]}


def area_steps(path):
    """The checks on entering area `path`, the fight until it opens, and the checks after."""
    def field(name, **expect):
        return dict({"do": "query", "node": path, "component": "Ai_CircleArea", "field": name},
                    **expect)

    def blocker(gate, on):
        return {"do": "query", "node": path + "/" + gate + "/Blocker", "what": "activeSelf",
                "expect": on}

    steps = [field("entered", expect=True), blocker("Entrance", True), blocker("Exit", True),
             # Past the entrance the guide points at the way out.
             {"do": "query", "singleton": "PlayerGuide", "field": "guideTarget",
              "expect": path + "/Exit"},
             {"do": "query", "singleton": "PlayerBrain", "field": "trappedInCircleArea",
              "expect": True},
             {"do": "run", "seconds": 1}, field("PlacedEnemiesCount", atLeast=1),
             {"do": "repeat", "times": FIGHT_ROUNDS,
              "steps": [TAKE_CARD, FELL, {"do": "run", "seconds": 0.5}],
              "until": field("cleared", expect=True)},
             # The portal turns active half way through its rise.
             {"do": "run", "seconds": 2}, SETTLE]
    return steps


def script(level, plan):
    steps = [[{"do": "run", "frames": 5},
              {"do": "query", "scene": "name", "expect": "levels/level%d" % level},
              {"do": "query", "pref": "level", "expect": level - 1},
              {"do": "query", "time": "scale", "expect": 0},
              # The start screen's PLAY, as a tap on it.
              {"do": "click", "widget": "StartButton"},
              {"do": "run", "frames": 2},
              {"do": "query", "singleton": "GameEvents", "field": "OnGameStarted", "expect": 1},
              SETTLE,
              {"do": "query", "singleton": "Portal", "field": "active", "expect": False}]]
    route = plan["route"]
    areas = sum(1 for stop in route if "area" in stop)
    way = []  # goals on the way to the next stop: bends, the last area's exit
    area = 0
    for index, stop in enumerate(route):
        if "bend" in stop:
            # Clearing 0 is the start room; the stops' rooms follow in walking order.
            way.append("Route/Ground/Clearing %d" % (index + 1))
            continue
        block = []
        if "area" in stop:
            area += 1
            path = "Level/Area %d" % area
            if "before" in stop and way:
                # The guards in front of the area, if the last fight's fellings have not
                # already reached them, fall as the hero comes up the corridor to them.
                block += [{"do": "walk", "to": way, "within": 1.5, "seconds": 60}, FELL,
                          {"do": "run", "seconds": 1},
                          {"do": "query", "count": "EnemyBrainBase", "expect": 0}, SETTLE]
                way = []
            block.append({"do": "walk", "to": way + [path + "/Entrance", path + "/Center"],
                          "within": 1.5, "seconds": 60})
            block += area_steps(path)
            waves = len(stop["waves"])
            block += [
                {"do": "query", "node": path, "component": "Ai_CircleArea",
                 "field": "lastWaveIndex", "expect": waves},
                {"do": "query", "node": path + "/Entrance/Blocker", "what": "activeSelf",
                 "expect": False},
                {"do": "query", "node": path + "/Exit/Blocker", "what": "activeSelf",
                 "expect": False},
                {"do": "query", "singleton": "PlayerBrain", "field": "isDead", "expect": False},
                {"do": "query", "singleton": "Portal", "field": "active", "expect": area == areas},
            ]
            if area == areas:
                block.append({"do": "query", "singleton": "PlayerGuide", "field": "guideTarget",
                              "expect": "Portal Base/Portal"})
            way = [path + "/Exit"]
        if "portal" in stop:
            block += [{"do": "walk", "to": way + ["Portal Base/Portal"], "within": 1.0,
                       "seconds": 60},
                      {"do": "run", "seconds": 3},
                      {"do": "query", "singleton": "GameEvents", "field": "OnPlayerWon",
                       "expect": 1},
                      {"do": "query", "singleton": "GameEvents", "field": "OnPlayerLost",
                       "expect": 0}]
            if level < LEVELS:
                block.append({"do": "query", "pref": "level", "expect": level})
            else:
                # The last level wraps round to the first and counts a loop.
                block += [{"do": "query", "pref": "level", "expect": 0},
                          {"do": "query", "pref": "loop", "expect": 1}]
        steps.append(block)
    steps.append([{"do": "query", "singleton": "PlayerBrain", "field": "isDead", "expect": False},
                  {"do": "query", "log": "errors", "expect": []}])
    return steps


def write(blocks):
    """One step a line, a blank line between the stops, marked as generated."""
    total = sum(len(block) for block in blocks)
    out = ["// Generated by %s: change the tool and run it again, not this file." % TOOL, "["]
    n = 0
    for bi, block in enumerate(blocks):
        if bi:
            out.append("")
        for step in block:
            n += 1
            out.append("  " + json.dumps(step) + ("," if n < total else ""))
    out.append("]")
    return "\n".join(out) + "\n"


def main():
    content = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "content")
    folder = os.path.join(os.path.dirname(content), "tests", "e2e")
    os.makedirs(folder, exist_ok=True)
    for level in range(1, LEVELS + 1):
        with open(os.path.join(PLANS, "level%d.json" % level), encoding="utf-8") as f:
            plan = json.load(f)
        name = os.path.join(folder, "level_%d" % level)
        with open(name + ".json", "w", encoding="utf-8") as f:
            f.write(write(script(level, plan)))
        with open(name + ".args", "w", encoding="utf-8") as f:
            f.write("--level\n%d\n--seed\n%d\n" % (level, SEED))


if __name__ == "__main__":
    main()
