#!/usr/bin/env python3
"""Writes the hero template (content/templates/player/hero.json), the three model templates it
wears its characters from (content/templates/player/models/: pistol, crossbow, mace) and the
characters' materials.

The nine characters differ in colours, head shape and weapon. Each is built whole below; the
first of each weapon is written as that weapon's model template, and the hero holds every
character as that template with the overrides that make it the character (one line each,
computed from the difference). Regenerate after changing the builders below:
    python3 tools/gen_hero_content.py [CONTENT_DIR]
"""
from content_json import Writer, overrides_between
from hero_effects import player_effects, stun_vfx, whirl_trail

OUT = Writer("tools/gen_hero_content.py")
NAMES = ["Pistol01", "Pistol02", "Pistol03", "CrossBow01", "CrossBow02", "CrossBow03",
         "Mace01", "Mace02", "Mace03"]
# The model template of each weapon, and the character it is built from.
MODELS = [("pistol", 0), ("crossbow", 3), ("mace", 6)]
# body, trim (belt, boots), skin, weapon
LOOKS = [
    ([0.15, 0.42, 0.95], [0.95, 0.8, 0.2], [0.96, 0.78, 0.62], [0.25, 0.25, 0.28]),
    ([0.1, 0.65, 0.35], [0.2, 0.2, 0.2], [0.85, 0.66, 0.5], [0.3, 0.3, 0.34]),
    ([0.85, 0.2, 0.25], [0.1, 0.1, 0.12], [0.62, 0.44, 0.32], [0.7, 0.7, 0.75]),
    ([0.45, 0.3, 0.15], [0.2, 0.55, 0.2], [0.96, 0.8, 0.66], [0.45, 0.28, 0.12]),
    ([0.3, 0.3, 0.4], [0.8, 0.1, 0.1], [0.9, 0.72, 0.58], [0.35, 0.22, 0.1]),
    ([0.6, 0.15, 0.7], [0.95, 0.95, 0.95], [0.5, 0.36, 0.26], [0.2, 0.12, 0.06]),
    ([0.55, 0.55, 0.6], [0.6, 0.12, 0.1], [0.94, 0.76, 0.6], [0.5, 0.5, 0.55]),
    ([0.9, 0.6, 0.1], [0.3, 0.15, 0.05], [0.7, 0.5, 0.36], [0.35, 0.35, 0.4]),
    ([0.1, 0.1, 0.15], [0.85, 0.7, 0.1], [0.88, 0.7, 0.55], [0.9, 0.75, 0.2]),
]


def mat(name, color):
    OUT.asset_file("data/materials/hero/%s.json" % name,
                   {"type": "Material", "color": color + [1.0]})
    return "materials/hero/" + name


def mesh(name, kind, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0)):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": kind, "material": material}]}


def bullets(crossbow, i):
    speed = 28 if crossbow else 36
    return {
        "name": "Bullets",
        "components": [
            {"type": "ParticleSystem",
             "main": {"duration": 0.1, "looping": False, "playOnAwake": False,
                      "startLifetime": 0.6, "startSpeed": speed,
                      # Big enough to read as a shot on a phone screen, trail included.
                      "startSize": 0.24 if crossbow else 0.2,
                      "startColor": [1.0, 0.85, 0.3, 1] if not crossbow else [0.8, 1.0, 0.9, 1],
                      "simulationSpace": "World", "maxParticles": 64},
             "emission": {"rateOverTime": 0,
                          "bursts": [{"time": 0, "count": 1 if crossbow else 2, "cycles": 1}]},
             "shape": {"shape": "Cone", "angle": 2, "radius": 0.02},
             # The streak outlives the hit and fades over half a second, so a shot reads on a
             # phone though it reaches its target in a fraction of that.
             "trails": {"enabled": True, "lifetime": 0.5, "minVertexDistance": 0.1,
                        "widthMultiplier": 0.8, "dieWithParticles": False,
                        "colorOverLifetime": {"colors": [{"time": 0, "color": [1, 0.9, 0.5]},
                                                         {"time": 1, "color": [1, 0.5, 0.1]}],
                                              "alphas": [{"time": 0, "alpha": 1},
                                                         {"time": 1, "alpha": 0}]}},
             "collision": {"enabled": True, "collidesWith": ["Enemy", "Env/Blocker", "Ground"],
                           "lifetimeLoss": 1, "radius": 0.05}},
            {"type": "BulletCollision", "Offset": 0.1},
        ],
    }


def gun(side, crossbow, wmat, i):
    # Under the aim node, whose frame is scaled 1/100: positions in centi-units.
    body = [mesh("Barrel", "Box", wmat, (0, 0, 22), (7, 7, 34))]
    if crossbow:
        body.append(mesh("Limbs", "Box", wmat, (0, 0, 36), (52, 4, 5)))
        body.append(mesh("String", "Box", "materials/HeroTrim", (0, 0, 32), (50, 1, 1)))
    else:
        body.append(mesh("Grip", "Box", wmat, (0, -9, 10), (6, 14, 7)))
    return {"name": "Gun", "position": [0, 0, 36],
            "components": [{"type": "Gun"}],
            "children": body + [dict(bullets(crossbow, i), position=[0, 0, 42])]}


def aim_node(side, crossbow, wmat, i):
    name = "Left Hand IK Target Rotator" if side < 0 else "Right Hand IK Target Rotator"
    return {
        "name": name,
        "position": [side * 28, 25, 10],
        "components": [
            {"type": "IkGunHolder", "defaultPoint": "Rest",
             "min": -100 if side < 0 else -35, "max": 35 if side < 0 else 100},
            {"type": "GunRecoil"},
        ],
        "children": [{"name": "HandTarget", "position": [0, -4, 40]}, gun(side, crossbow, wmat, i)],
    }


def arm(side, skin, bodym):
    s = "L" if side < 0 else "R"
    return {
        "name": "Arm" + s, "position": [side * 0.36, 0.25, 0],
        "children": [
            mesh("Sleeve", "Box", bodym, (0, 0, 0.14), (0.15, 0.15, 0.3)),
            {"name": "Forearm" + s, "position": [0, 0, 0.28],
             "children": [mesh("Skin", "Box", skin, (0, 0, 0.12), (0.12, 0.12, 0.26)),
                          {"name": "Hand" + s, "position": [0, 0, 0.26],
                           "children": [mesh("Fist", "Sphere", skin, (0, 0, 0), (0.13, 0.13, 0.13))]}]},
        ],
    }


def model(i):
    name = NAMES[i]
    # References in a template are paths from the template's root: the model's own.
    ranged = i < 6
    crossbow = 3 <= i < 6
    body_c, trim_c, skin_c, weapon_c = LOOKS[i]
    bodym, trimm, skinm, wmat = (mat(name + "Body", body_c), mat(name + "Trim", trim_c),
                                 mat(name + "Skin", skin_c), mat(name + "Weapon", weapon_c))
    head_shape = ["Sphere", "Box", "Capsule"][i % 3]
    head = {"name": "Head", "position": [0, 0.62, 0], "children": [
        mesh("Face", head_shape, skinm, (0, 0, 0), (0.36, 0.36 if head_shape != "Capsule" else 0.22, 0.34)),
        mesh("Hair", "Box", trimm if i % 2 else bodym, (0, 0.16, -0.03), (0.38, 0.1, 0.36)),
        mesh("EyeL", "Sphere", "materials/HeroTrim", (-0.08, 0.04, 0.17), (0.06, 0.06, 0.03)),
        mesh("EyeR", "Sphere", "materials/HeroTrim", (0.08, 0.04, 0.17), (0.06, 0.06, 0.03)),
    ]}
    body_children = [
        mesh("Torso", "Box", bodym, (0, 0.12, 0), (0.6, 0.62, 0.34)),
        mesh("Belt", "Box", trimm, (0, -0.16, 0), (0.62, 0.08, 0.36)),
        head,
        {"name": "CastPoint", "position": [0, 0.3, 0.9]},
        {"name": "HoldingPoint", "position": [0, 0.75, 0.45]},
        {"name": "DamageWispPoint", "position": [0, 0.2, 0]},
        whirl_trail(),
        stun_vfx(),
    ]
    components = [
        {"type": "CharacterData", "playerData": "PlayerData/" + name},
        {"type": "Animator", "controller": "player/" + ("ranged" if ranged else "mace")},
        {"type": "PlayerAnimController", "RangedController": "player/ranged",
         "MeleeController": "player/mace"},
    ]
    if ranged:
        body_children.append({"name": "Shoulders", "scale": 0.01,
                              "children": [aim_node(-1, crossbow, wmat, i), aim_node(1, crossbow, wmat, i)]})
        body_children += [arm(-1, skinm, bodym), arm(1, skinm, bodym)]
        aim = "Body/Shoulders/{} Hand IK Target Rotator"
        components[0]["leftGun"] = aim.format("Left") + "/Gun"
        components[0]["rightGun"] = aim.format("Right") + "/Gun"
        for s, side in (("L", "Left"), ("R", "Right")):
            components.append({"type": "ArmIK", "upperArm": "Body/Arm" + s,
                               "forearm": "Body/Arm{0}/Forearm{0}".format(s),
                               "hand": "Body/Arm{0}/Forearm{0}/Hand{0}".format(s),
                               "target": aim.format(side) + "/HandTarget"})
        components.append({"type": "IKTargetSetter", "leftIKTarget": aim.format("Left"),
                           "rightIKTarget": aim.format("Right"), "targetData": "TargetFinder"})
    else:
        spikes = [mesh("Spike%d" % k, "Cone", wmat, pos, (0.08, 0.12, 0.08), rot)
                  for k, (pos, rot) in enumerate([((0, 0.12, 0), (0, 0, 0)), ((0.12, 0, 0), (0, 0, -90)),
                                                   ((-0.12, 0, 0), (0, 0, 90)), ((0, 0, 0.12), (90, 0, 0))])]
        mace = {"name": "Mace", "position": [0, 0, 0.55], "rotation": [90, 0, 0], "children": [
            mesh("Handle", "Cylinder", "materials/Wood", (0, 0, 0), (0.06, 0.3, 0.06)),
            {"name": "Head", "position": [0, 0.34, 0], "layer": "Player",
             "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                            {"type": "SphereCollider", "radius": 0.4, "isTrigger": True},
                            {"type": "MaceCollision"}],
             "children": [
                mesh("Ball", "Sphere", wmat, (0, 0, 0), (0.24 + 0.03 * (i - 6),) * 3)] + spikes},
        ]}
        arm_r = arm(1, skinm, bodym)
        arm_r["rotation"] = [-150, 0, 0]
        arm_r["children"].append(mace)
        arm_l = arm(-1, skinm, bodym)
        arm_l["rotation"] = [-20, 0, 0]
        body_children += [arm_l, arm_r]
    legs = [{"name": "Leg" + s, "position": [x, 0.55, 0], "children": [
        mesh("Thigh", "Box", trimm, (0, -0.2, 0), (0.2, 0.42, 0.2)),
        mesh("Boot", "Box", "materials/HeroTrim", (0, -0.47, 0.04), (0.22, 0.14, 0.3))]}
        for s, x in (("L", -0.15), ("R", 0.15))]
    # The body enemies hit: solid, so enemy shots (which pass through triggers) stop on it,
    # and on the model's own node, where the shots look for the animation controller.
    components.append({"type": "CapsuleCollider", "radius": 0.35, "height": 1.8,
                       "center": [0, 0.9, 0]})
    return {
        "name": name,
        "active": False,
        "layer": "Player",
        "components": components,
        "children": [
            {"name": "Body", "position": [0, 1.0, 0], "children": body_children},
            *legs,
            {"name": "TargetFinder", "position": [0, 1.0, 0],
             "components": [{"type": "TargetFinder"}, {"type": "PlayerTargetData"}]},
            {"name": "Rest", "position": [0, 0.9, 4]},
            {"name": "HoldDetector", "layer": "Player", "position": [0, 0.6, 0],
             "components": [{"type": "SphereCollider", "radius": 0.7, "isTrigger": True},
                            {"type": "Hold_ObjectDetector"}]},
        ],
    }


def character(i):
    kind, first = next(m for m in reversed(MODELS) if m[1] <= i)
    instance = {"template": "player/models/" + kind, "name": NAMES[i]}
    changes = overrides_between(model(first), model(i))
    if changes:
        instance["overrides"] = changes
    return instance


for kind, first in MODELS:
    OUT.node_file("templates/player/models/%s.json" % kind, model(first))

player_vfx, player_vfx_manager = player_effects()
hero = {
    "name": "Hero",
    "components": [
        {"type": "PlayerBrain"},
        {"type": "PlayerController"},
        {"type": "GunManager"},
        {"type": "CharacterSetup", "charactersParent": "Characters", "whirlWindPower": "WhirlWind"},
        player_vfx_manager,
    ],
    "children": [
        {"name": "Characters", "children": [character(i) for i in range(9)]},
        {"name": "MidPoint", "components": [{"type": "MidPoint"}]},
        # Until the power-ups own it, the whirlwind the character setup wires lives here.
        {"name": "WhirlWind", "components": [{"type": "PU_AA_WhirlWind", "radius": 1.5}]},
        player_vfx,
    ],
}
OUT.node_file("templates/player/hero.json", hero)
