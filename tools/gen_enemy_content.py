#!/usr/bin/env python3
"""Writes the six enemy templates (content/templates/enemies/), their data assets
(content/data/EnemyData/) and their materials (content/data/materials/enemies/).

Each template is index-aligned with the fight areas' template list: mini, dodge, flying,
flyingTriple, tank, grab. Models are built from primitives; the nodes the animation controllers
move (content/anim/enemies/) are pivots of scale 1 holding the meshes, so that a clip that sets a
pivot's pose never squashes a mesh. Regenerate after changing the builders below:
    python3 tools/gen_enemy_content.py [CONTENT_DIR]
"""
from content_json import Writer

OUT = Writer("tools/gen_enemy_content.py")

# The layers an enemy shot stops at: what it may hurt, and what it may not pass.
SHOT_LAYERS = ["Player", "Player/Npc", "Player/Shield", "Ground", "Env/Blocker"]
# A hop: up and back down over the knock-back (the value × 4 is added to the height).
KNOCK_BACK = [[0, 0], [0.5, 1], [1, 0]]

# Balanced against the first hero: 100 health, 10 per bullet, about two bullets a second.
# Grounded enemies strike about once per 1.5 s attack loop, flyers every 2.5 s (single) or 5 s
# (volley) in range; the firing range stays inside the pistol's 8 units so the hero can answer.
DATA = {
    "Mini": dict(health=40, agentMoveSpeed=3.6, agentStoppingDistance=1.8, damageRadius=1.0,
                 playerDetectionRadius=12, damagePower=4, xp=70, size=1, ingotDropChange=0.1),
    "Dodge": dict(health=50, agentMoveSpeed=4.2, agentStoppingDistance=1.8, damageRadius=1.0,
                  playerDetectionRadius=12, damagePower=4, xp=80, size=1, ingotDropChange=0.12),
    "Flying": dict(health=70, agentMoveSpeed=2.6, agentStoppingDistance=6.5, damageRadius=1.0,
                   playerDetectionRadius=14, damagePower=6, xp=200, size=1, ingotDropChange=0.2),
    "FlyingTriple": dict(health=110, agentMoveSpeed=2.2, agentStoppingDistance=7.0, damageRadius=1.2,
                         playerDetectionRadius=14, damagePower=5, xp=250, size=2,
                         ingotDropChange=0.25),
    "Tank": dict(health=140, agentMoveSpeed=2.0, agentStoppingDistance=2.6, damageRadius=1.8,
                 playerDetectionRadius=12, damagePower=8, xp=130, size=2, ingotDropChange=0.15),
    "Grab": dict(health=160, agentMoveSpeed=1.9, agentStoppingDistance=2.6, damageRadius=1.6,
                 playerDetectionRadius=12, damagePower=8, xp=150, size=2, ingotDropChange=0.18),
}


def white_ish(rgb, k=0.25):
    """The body colour the hit flash blends from: the kind's colour lifted toward white, so the
    red of a hit and the cyan of the death fade both read on it."""
    return [round(c + (1 - c) * k, 3) for c in rgb]


def mat(name, color, emission=None, brightness=0.0):
    m = {"type": "Material", "color": list(color) + [1.0]}
    if emission:
        m["emission"] = list(emission) + [1.0]
    if brightness:
        m["brightness"] = brightness
    OUT.asset_file("data/materials/enemies/%s.json" % name, m)
    return "materials/enemies/" + name


def v(values):
    return [round(x, 4) for x in values]


def mesh(name, kind, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), shadows=True):
    r = {"type": "MeshRenderer", "mesh": kind, "material": material}
    if not shadows:
        r["castShadows"] = False
    return {"name": name, "position": v(pos), "rotation": v(rot), "scale": v(scale),
            "components": [r]}


def pivot(name, pos, children):
    return {"name": name, "position": v(pos), "children": children}


def shifted(nodes, dy):
    """The nodes raised by `dy`: meshes authored around a part's centre, hung under a pivot
    below it."""
    for n in nodes:
        n["position"] = [n["position"][0], round(n["position"][1] + dy, 4), n["position"][2]]
    return nodes


def health_canvas(height, width):
    """World canvas → frame → fill: the health visuals take the canvas as the fill's
    grandparent."""
    return {
        "name": "HealthCanvas", "position": v([0, height, 0]),
        # 200 × 60: twice the old 30, about 10 px tall at 540 wide, so a phone shows it.
        "components": [{"type": "WorldCanvas", "size": [200, 60], "worldWidth": width}],
        "children": [{
            "name": "Frame",
            "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1],
                            "size": [0, 0], "color": [0.08, 0.06, 0.08, 0.85],
                            "cornerRadius": 15}],
            "children": [{
                "name": "Fill",
                "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                "size": [-8, -8], "color": [0.92, 0.18, 0.16, 1],
                                "cornerRadius": 11, "fillMethod": "Horizontal",
                                "fillAmount": 1}],
            }],
        }],
    }


def visuals(renderer_path):
    return {"type": "EnemyHealthVisuals", "enemyRenderer": renderer_path,
            "healthBarImg": "HealthCanvas/Frame/Fill",
            "damagedColor": [1, 0, 0, 1], "deathColor": [0, 1, 1, 1]}


def agent(radius, height, kind, stop_short):
    """The chase sets the hero as the destination every frame; the agent brakes `stop_short`
    inside the kind's attack distance, so walkers strike without shoving into the hero and
    flyers hover in firing range instead of over his head."""
    data = DATA[kind]
    return {"type": "NavMeshAgent", "speed": data["agentMoveSpeed"], "acceleration": 24,
            "angularSpeed": 720,
            "stoppingDistance": round(data["agentStoppingDistance"] - stop_short, 2),
            "radius": radius, "height": height, "baseOffset": 0, "updateRotation": True}


def projectile(name, color, pos=(0, 0, 0), yaw=0, size=0.34):
    """One shot per Emit, flying along the node's +z, stopped by the first thing it meets."""
    return {
        "name": name, "position": v(pos), "rotation": [0, yaw, 0],
        "components": [
            {"type": "ParticleSystem",
             "main": {"duration": 1, "looping": False, "playOnAwake": False,
                      "startLifetime": 2.2, "startSpeed": 8.5, "startSize": size,
                      "startColor": list(color) + [1], "simulationSpace": "World",
                      "maxParticles": 12},
             "emission": {"rateOverTime": 0},
             "shape": {"shape": "Cone", "angle": 0, "radius": 0.01},
             "trails": {"enabled": True, "lifetime": 0.25, "minVertexDistance": 0.12,
                        "widthMultiplier": 0.7,
                        "colorOverLifetime": {"colors": [{"time": 0, "color": list(color)},
                                                         {"time": 1, "color": [1, 1, 1]}],
                                              "alphas": [{"time": 0, "alpha": 1},
                                                         {"time": 1, "alpha": 0}]}},
             "collision": {"enabled": True, "collidesWith": SHOT_LAYERS, "lifetimeLoss": 1,
                           "radius": 0.15}},
            {"type": "EnemyProjectile", "Offset": 0.1},
        ],
    }


def eyes(glow, dark, y, z, dx, size):
    out = []
    for s, x in (("L", -dx), ("R", dx)):
        out.append(mesh("Eye" + s, "Sphere", glow, (x, y, z), (size, size * 1.1, size * 0.6)))
        out.append(mesh("Pupil" + s, "Sphere", dark, (x, y, z + size * 0.28),
                        (size * 0.45, size * 0.55, size * 0.2)))
    return out


# --- the grounded kinds ---------------------------------------------------------------------

def mini(kind, dodge):
    base = (0.45, 0.82, 0.25) if not dodge else (0.92, 0.35, 0.82)
    trim = (0.2, 0.45, 0.12) if not dodge else (0.98, 0.82, 0.15)
    p = kind
    body = mat(p + "Body", white_ish(base))
    skin = mat(p + "Skin", base)
    trimm = mat(p + "Trim", trim)
    glow = mat(p + "Eye", (1.0, 0.95, 0.4), emission=(0.5, 0.45, 0.1))
    dark = mat(p + "Dark", (0.08, 0.06, 0.08))

    belly = mat(p + "Belly", white_ish(base, 0.6))
    torso = [mesh("Torso", "Sphere", body, (0, 0, 0), (0.86, 0.8, 0.74)),
             mesh("Belly", "Sphere", belly, (0, -0.06, 0.24), (0.5, 0.48, 0.3)),
             mesh("Belt", "Cylinder", dark, (0, -0.26, 0), (0.8, 0.05, 0.72))]
    head = [mesh("Skull", "Sphere", skin, (0, 0, 0), (0.64, 0.58, 0.6)),
            mesh("Mouth", "Box", dark, (0, -0.14, 0.27), (0.26, 0.05, 0.04))]
    head += eyes(glow, dark, 0.05, 0.24, 0.13, 0.16)
    if dodge:
        # A pointed hood and a scarf: the dodger's silhouette, not only its colour.
        head.append(mesh("Hood", "Cone", trimm, (0, 0.34, -0.04), (0.56, 0.5, 0.56)))
        torso.append(mesh("Scarf", "Torus", trimm, (0, 0.3, 0), (0.8, 0.9, 0.8)))
        # Swept-back fins on the head's sides: the quick one's streamlined look.
        for side, x, r in (("L", -0.3, 60), ("R", 0.3, -60)):
            head.append(mesh("Fin" + side, "Cone", trimm, (x, 0.02, -0.12), (0.16, 0.42, 0.12),
                             (-50, 0, r)))
    else:
        for s, x, r in (("L", -0.34, 70), ("R", 0.34, -70)):
            head.append(mesh("Ear" + s, "Cone", skin, (x, 0.1, -0.02), (0.16, 0.36, 0.1),
                             (0, 0, r)))

    def arm(s, x, y):
        return pivot("Arm" + s, (x, y, 0), [
            mesh("Upper", "Capsule", skin, (0, -0.2, 0), (0.17, 0.2, 0.17)),
            mesh("Claw", "Sphere", trimm, (0, -0.44, 0.04), (0.24, 0.24, 0.24)),
        ])

    legs = [mesh("Leg" + s, "Cylinder", dark, (x, 0.15, 0), (0.2, 0.15, 0.22))
            for s, x in (("L", -0.2), ("R", 0.2))]
    feet = [mesh("Foot" + s, "Box", trimm, (x, 0.05, 0.08), (0.22, 0.1, 0.32))
            for s, x in (("L", -0.2), ("R", 0.2))]

    # The clips turn Body at the hips, and Head and the arms with it.
    hips = 0.35
    children = [
        pivot("Body", (0, hips, 0), shifted(torso, 0.6 - hips) + [
            pivot("Head", (0, 1.1 - hips, 0.02), head),
            arm("L", -0.46, 0.74 - hips), arm("R", 0.46, 0.74 - hips)]),
        *legs, *feet,
        {"name": "DamagePoint", "position": [0, 0.6, 1.0]},
        {"name": "EagleGrabPoint", "position": [0, 1.45, 0]},
        health_canvas(1.8, 0.9),
    ]
    movement = {"type": "EnemyGroundedMovement", "tweenType": "OutQuad",
                "eagleGrabPoint": "EagleGrabPoint"}
    components = [
        {"type": "MiniEnemyBrain", "enemyData": "EnemyData/" + kind,
         "attackType": "MiniDodge" if dodge else "MiniSimple"},
        movement,
        {"type": "MiniEnemyAnimator", "damagePoint": "DamagePoint"},
        {"type": "Animator", "controller": "enemies/mini"},
        visuals("Body/Torso"),
        agent(0.42, 1.5, kind, 0.25),
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 1},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 1.5, "center": [0, 0.75, 0]},
    ]
    if dodge:
        movement["leftDodgeIndicator"] = "LeftDodgeIndicator"
        movement["rightDodgeIndicator"] = "RightDodgeIndicator"
        components.append({"type": "MiniEnemyDodgeDetection"})
        # The side-step targets; their arrows help when placing them and stay off in play.
        for s, x, r in (("Left", -2.5, 90), ("Right", 2.5, -90)):
            children.append({"name": s + "DodgeIndicator", "position": [x, 0, 0], "children": [
                dict(mesh("Gizmo", "Cone", trimm, (0, 0.3, 0), (0.3, 0.5, 0.3), (0, 0, r),
                          shadows=False), active=False)]})
    return {"name": kind, "layer": "Enemy", "components": components, "children": children}


def tank(kind, grab):
    base = (0.5, 0.58, 0.72) if not grab else (0.2, 0.68, 0.62)
    trim = (0.28, 0.3, 0.36) if not grab else (0.1, 0.3, 0.3)
    p = kind
    body = mat(p + "Body", white_ish(base))
    skin = mat(p + "Skin", base)
    iron = mat(p + "Iron", trim)
    visor = mat(p + "Visor", (1.0, 0.35, 0.15), emission=(0.6, 0.15, 0.05))
    gold = mat(p + "Fist", (0.98, 0.72, 0.18), emission=(0.15, 0.1, 0.0))

    torso = [mesh("Torso", "Box", body, (0, 0, 0), (1.5, 1.15, 1.0)),
             mesh("Plate", "Box", iron, (0, 0.18, 0.5), (0.8, 0.42, 0.1)),
             mesh("Belly", "Box", iron, (0, -0.72, 0), (1.25, 0.4, 0.9)),
             mesh("Hump", "Sphere", skin, (0, 0.35, -0.35), (1.2, 0.8, 0.7))]
    head = [mesh("Helmet", "Box", skin, (0, 0, 0), (0.62, 0.52, 0.62)),
            mesh("Visor", "Box", visor, (0, 0.02, 0.31), (0.46, 0.1, 0.04)),
            mesh("Crest", "Box", iron, (0, 0.3, 0), (0.12, 0.12, 0.62))]
    for s, x, r in (("L", -0.34, 55), ("R", 0.34, -55)):
        head.append(mesh("Horn" + s, "Cone", iron, (x, 0.24, 0), (0.16, 0.4, 0.16), (0, 0, r)))

    hips = 0.75

    def arm(s, x, big):
        parts = [mesh("Shoulder", "Sphere", iron, (0, 0, 0), (0.72, 0.66, 0.72)),
                 mesh("Upper", "Box", skin, (0, -0.55, 0), (0.42, 0.85, 0.42))]
        if big:
            # The grabber's fist: half its height again, gold, with knuckles, and the tell.
            parts += [mesh("Fist", "Sphere", gold, (0, -1.15, 0.1), (1.05, 0.95, 1.05)),
                      *[mesh("Knuckle%d" % k, "Cone", iron, (dx, -1.05, 0.55), (0.16, 0.26, 0.16),
                             (90, 0, 0)) for k, dx in enumerate((-0.3, -0.1, 0.1, 0.3))],
                      stun_tell((0, -1.15, 0.1))]
        else:
            parts.append(mesh("Fist", "Box", iron, (0, -1.08, 0.05), (0.58, 0.52, 0.58)))
        return pivot("Arm" + s, (x, 1.62 - hips, 0), parts)

    legs = [mesh("Leg" + s, "Box", iron, (x, 0.36, 0), (0.5, 0.72, 0.56))
            for s, x in (("L", -0.42), ("R", 0.42))]
    children = [
        pivot("Body", (0, hips, 0), shifted(torso, 1.28 - hips) + [
            pivot("Head", (0, 2.1 - hips, 0.12), head),
            arm("L", -0.98, grab), arm("R", 0.98, False)]),
        *legs,
        {"name": "DamagePoint", "position": [0, 0.6, 1.7]},
        {"name": "EagleGrabPoint", "position": [0, 2.6, 0]},
        health_canvas(3.05, 1.5),
    ]
    driver = {"type": "TankEnemyAnimator", "damagePoint": "DamagePoint"}
    if grab:
        children.append({"name": "GrabPoint", "position": [-0.45, 1.0, 1.5]})
        driver["grabPoint"] = "GrabPoint"
        driver["stunStartVfx"] = "Body/ArmL/StunStartVfx"
    return {
        "name": kind, "layer": "Enemy",
        "components": [
            {"type": "TankEnemyBrain", "enemyData": "EnemyData/" + kind,
             "attackType": "TankGrab" if grab else "TankSimple"},
            {"type": "EnemyGroundedMovement", "tweenType": "OutQuad",
             "eagleGrabPoint": "EagleGrabPoint"},
            driver,
            {"type": "Animator", "controller": "enemies/tank"},
            visuals("Body/Torso"),
            agent(0.85, 2.7, kind, 0.25),
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 6},
            {"type": "CapsuleCollider", "radius": 0.9, "height": 2.7, "center": [0, 1.35, 0]},
        ],
        "children": children,
    }


def stun_tell(pos):
    """Sparks circling the grabber's fist before a grab; played and stopped by its driver."""
    return {
        "name": "StunStartVfx", "position": list(pos),
        "components": [{
            "type": "ParticleSystem",
            # Electric blue-white, to stand out from the gold fist and the sand.
            "main": {"duration": 1, "looping": True, "playOnAwake": False,
                     "startLifetime": [0.3, 0.5], "startSpeed": [1.5, 3.0],
                     "startSize": [0.35, 0.6], "startColor": [0.3, 0.7, 1, 1],
                     "simulationSpace": "Local", "maxParticles": 64},
            "emission": {"rateOverTime": 90},
            "shape": {"shape": "Sphere", "radius": 0.75},
            "colorOverLifetime": {"enabled": True, "color": {
                "colors": [{"time": 0, "color": [1, 1, 1]}, {"time": 1, "color": [0.6, 0.8, 1]}],
                "alphas": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}},
            "sizeOverLifetime": {"enabled": True, "size": [[0, 1], [1, 0.3]]},
        }],
    }


# --- the flying kinds -----------------------------------------------------------------------

def flyer(kind, triple):
    base = (0.62, 0.45, 1.0) if not triple else (1.0, 0.58, 0.18)
    wing = (0.32, 0.18, 0.55) if not triple else (0.5, 0.22, 0.1)
    shot = (0.8, 0.45, 1.0) if not triple else (1.0, 0.55, 0.1)
    p = kind
    body = mat(p + "Body", white_ish(base))
    wingm = mat(p + "Wing", wing)
    glow = mat(p + "Eye", (1.0, 1.0, 0.85), emission=(0.5, 0.5, 0.3))
    dark = mat(p + "Dark", (0.08, 0.05, 0.1))
    s = 1.0 if not triple else 1.45  # the volley flyer is half as big again
    height = 2.0 if not triple else 2.3

    torso = [mesh("Torso", "Sphere", body, (0, 0, 0), (0.8 * s, 0.72 * s, 0.9 * s)),
             mesh("Tail", "Cone", wingm, (0, 0, -0.55 * s), (0.22 * s, 0.5 * s, 0.22 * s),
                  (-90, 0, 0))]
    torso += eyes(glow, dark, 0.12 * s, 0.34 * s, 0.16 * s, 0.15 * s)
    for side, x, r in (("L", -0.22, 25), ("R", 0.22, -25)):
        torso.append(mesh("Ear" + side, "Cone", wingm, (x * s, 0.38 * s, 0), (0.14 * s, 0.3 * s, 0.1 * s),
                          (0, 0, r)))
    for side, x in (("L", -0.15), ("R", 0.15)):
        torso.append(mesh("Claw" + side, "Cone", dark, (x * s, -0.4 * s, 0.05), (0.1 * s, 0.2 * s, 0.1 * s),
                          (180, 0, 0)))
    # Muzzles: one under the chin, or three side by side for the volley.
    muzzle_x = [0.0] if not triple else [-0.32 * s, 0.0, 0.32 * s]
    mz = 0.42 * s
    for k, x in enumerate(muzzle_x):
        torso.append(mesh("Muzzle%d" % k, "Cylinder", dark, (x, -0.12 * s, mz),
                          (0.2 * s, 0.12 * s, 0.2 * s), (90, 0, 0)))
        torso.append(mesh("MuzzleGlow%d" % k, "Sphere", mat(p + "Shot", shot, emission=shot),
                          (x, -0.12 * s, mz + 0.13 * s), (0.14 * s, 0.14 * s, 0.06 * s)))
    fire_z = mz + 0.25 * s
    if triple:
        bullets = [projectile("Bullet" + n, shot, (x, 0, 0), yaw, 0.4)
                   for n, x, yaw in (("L", -0.32 * s, -10), ("C", 0.0, 0), ("R", 0.32 * s, 10))]
    else:
        bullets = [projectile("Bullet", shot)]
    torso.append({"name": "FirePoint", "position": v([0, -0.12 * s, fire_z]), "children": bullets})

    def wing_pivot(side, x):
        sign = -1 if side == "L" else 1
        return pivot("Wing" + side, (x * s, 0.12 * s, -0.05), [
            # An oval membrane swept back, a bone along its front edge and a claw at the tip.
            # Raised 18 degrees, so that the camera above sees the membranes, not their edges.
            {"name": "Raise", "rotation": [0, 0, sign * 18], "children": [
                mesh("Membrane", "Sphere", wingm, (sign * 0.5 * s, 0, -0.1 * s),
                     (1.0 * s, 0.06 * s, 0.72 * s), (0, sign * 12, 0)),
                mesh("Flap", "Sphere", wingm, (sign * 0.8 * s, -0.02, -0.3 * s),
                     (0.5 * s, 0.05 * s, 0.5 * s), (0, -sign * 20, 0)),
                mesh("Bone", "Cylinder", dark, (sign * 0.5 * s, 0.03, 0.16 * s),
                     (0.06 * s, 0.5 * s, 0.06 * s), (0, sign * 12, 90)),
                mesh("Tip", "Cone", dark, (sign * 1.02 * s, 0.03, 0.06 * s),
                     (0.12 * s, 0.22 * s, 0.12 * s), (0, 0, -sign * 90)),
            ]},
        ])

    model_path = "Model/Body/"
    animator_event = {"type": "AnimatorEvent"}
    if triple:
        animator_event["fireBulletPS"] = model_path + "FirePoint/BulletC"
        animator_event["tripeBulletsPS"] = [model_path + "FirePoint/Bullet" + n for n in "LCR"]
    else:
        animator_event["fireBulletPS"] = model_path + "FirePoint/Bullet"
    model = {
        "name": "Model", "position": [0, height, 0], "layer": "Enemy",
        "components": [
            {"type": "Animator", "controller": "enemies/flying"},
            animator_event,
            # The hit box rides with the model, at the height the hero's bullets fly to.
            {"type": "SphereCollider", "radius": 0.55 * s},
        ],
        "children": [pivot("Body", (0, 0, 0), torso + [wing_pivot("L", -0.32), wing_pivot("R", 0.32)])],
    }
    return {
        "name": kind, "layer": "Enemy",
        "components": [
            {"type": "FlyingEnemyBrain", "enemyData": "EnemyData/" + kind,
             "attackType": "TripleFlying" if triple else "SingleFlying"},
            {"type": "EnemyFlyingMovement", "eagleGrabPoint": "EagleGrabPoint"},
            {"type": "FlyingEnemyAnimator", "damagePoint": "DamagePoint"},
            visuals(model_path + "Torso"),
            agent(0.5 * s, 1.0, kind, 1.5),
        ],
        "children": [
            model,
            {"name": "DamagePoint", "position": v([0, height, 0.9 * s])},
            {"name": "EagleGrabPoint", "position": v([0, height + 0.5 * s, 0])},
            health_canvas(height + 0.85 * s, 0.9 * s),
        ],
    }


for name, values in DATA.items():
    OUT.asset_file("data/EnemyData/%s.json" % name,
                   dict({"type": "EnemyData", "knockBackCurve": KNOCK_BACK}, **values))

TEMPLATES = [("mini", mini("Mini", False)), ("dodge", mini("Dodge", True)),
             ("flying", flyer("Flying", False)), ("flyingTriple", flyer("FlyingTriple", True)),
             ("tank", tank("Tank", False)), ("grab", tank("Grab", True))]
for file_name, template in TEMPLATES:
    OUT.node_file("templates/enemies/%s.json" % file_name, template)

