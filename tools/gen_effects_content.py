#!/usr/bin/env python3
"""Writes the shared effects template (content/templates/framework/effects.json) and the
development scene that shows them (content/scenes/dev/effects.json).

The template holds the GlobalVfxManager with one particle effect of every kind it plays, and the
SoundManager with its MixerController, the named effects, two enemy death sources and the shot.
Regenerate after changing the looks below: python3 tools/gen_effects_content.py [CONTENT_DIR]
"""
from content_json import Writer

OUT = Writer("tools/gen_effects_content.py")


def fade(*keys):
    """A colour-over-lifetime gradient from (time, [r, g, b, a]) keys."""
    return {"enabled": True, "color": [{"time": t, "color": c} for t, c in keys]}


def shrink(end=0.0):
    return {"enabled": True, "size": [[0, 1], [1, end]]}


def ps(count, speed, life, size, color, shape="Sphere", radius=0.05, angle=25,
       gravity=0.0, space="World", col=None, sz=None, trails=None, duration=None):
    """A one-shot burst: `count` particles at once, nothing emitted over time."""
    c = {"type": "ParticleSystem",
         "main": {"duration": duration or max(life if isinstance(life, (int, float)) else life[1], 0.1),
                  "looping": False, "playOnAwake": False, "startLifetime": life,
                  "startSpeed": speed, "startSize": size, "startColor": color,
                  "gravityModifier": gravity, "simulationSpace": space,
                  "maxParticles": max(count * 2, 8)},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
         "shape": {"shape": shape, "radius": radius, "angle": angle}}
    if col: c["colorOverLifetime"] = col
    if sz: c["sizeOverLifetime"] = sz
    if trails: c["trails"] = trails
    return c


def node(name, component, children=(), pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), extra=()):
    n = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": [component] + list(extra)}
    if children: n["children"] = list(children)
    return n


def flash(color, size, life=0.08):
    """A bright soft blob at the point of impact that dies at once."""
    return node("Flash", ps(1, 0, life, size, color, radius=0.0, col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0]))))


def sparks(name, color, count=16, speed=(2.5, 5.5)):
    """Bullet hits: bright streaks flung out of the surface, falling a little; they stay over half
    a second, long enough to read on a phone."""
    streak = {"enabled": True, "lifetime": 0.1, "minVertexDistance": 0.03, "widthMultiplier": 0.8}
    white = [1, 1, 1, 1]
    return node(name, ps(count, list(speed), [0.55, 0.75], [0.09, 0.16], white, gravity=1.0,
                         col=fade((0, white), (0.3, color), (1, color[:3] + [0])), trails=streak),
                [flash(color[:3] + [0.95], 0.85, 0.25)])


def puff(name, color, count=14, size=(0.2, 0.4), life=(0.25, 0.45), speed=(1.5, 3.5)):
    """A coloured puff for a projectile or power-up hit."""
    return node(name, ps(count, list(speed), list(life), list(size), color,
                         col=fade((0, [1, 1, 1, 1]), (0.6, [1, 1, 1, 0.8]), (1, [1, 1, 1, 0])),
                         sz=shrink(0.3)),
                [flash([1, 1, 1, 0.8], 0.7)])


def flat_ring(name, count, speed, life, size, color, end_alpha=0):
    """A ring racing out over the ground: a burst squashed flat by its node, so most particles
    sit near the rim (local simulation: the effect's scale widens the ring)."""
    return node(name, ps(count, speed, life, size, color, space="Local",
                         col=fade((0, [1, 1, 1, 1]), (0.7, [1, 1, 1, 0.7]), (1, [1, 1, 1, end_alpha])),
                         sz=shrink(0.4)),
                pos=(0, 0.15, 0), scale=(1, 0.04, 1))


def effects_template():
    kids = []
    fields = {}

    def add(field, n):
        kids.append(n)
        fields[field] = n["name"]

    add("bulletHitVfx01", sparks("BulletHit01", [1.0, 0.9, 0.45, 1]))
    add("bulletHitVfx02", sparks("BulletHit02", [1.0, 0.55, 0.15, 1]))
    add("bulletHitVfx03", sparks("BulletHit03", [0.55, 0.9, 1.0, 1]))
    mace = sparks("MaceHit", [1.0, 0.75, 0.3, 1], count=22, speed=(3, 8))
    mace["children"].append(node("Dust", ps(8, [0.5, 1.5], [0.4, 0.6], [0.35, 0.55],
                                            [0.85, 0.78, 0.65, 0.7],
                                            col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0])))))
    add("maceHitVfx", mace)
    add("globalPowerUpHitVfx", puff("PowerUpHit", [0.85, 0.35, 1.0, 1]))
    add("singleFlyingEnemyHitVfx", puff("FlyingSingleHit", [0.45, 1.0, 0.3, 1]))
    add("tripleEnemySingleHitVfx", puff("TripleHit", [1.0, 0.55, 0.12, 1], count=10,
                                        size=(0.15, 0.3)))
    bat = puff("BatHit", [0.55, 0.15, 0.85, 1])
    bat["children"].append(node("Smoke", ps(6, [0.3, 0.9], [0.5, 0.7], [0.4, 0.6],
                                            [0.15, 0.08, 0.2, 0.7], gravity=-0.1,
                                            col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0])))))
    add("warlockBatHitVfx", bat)

    # Blood: a red spray along the node's forward (the manager turns it away from the attacker),
    # drops falling as they go.
    blood_col = fade((0, [1, 1, 1, 1]), (0.7, [0.7, 0.5, 0.5, 1]), (1, [0.5, 0.3, 0.3, 0]))
    add("playerBloodDropVfx",
        node("Blood", ps(28, [2.5, 5.5], [0.3, 0.6], [0.14, 0.28], [0.85, 0.04, 0.04, 1],
                         shape="Cone", angle=28, radius=0.05, gravity=1.6, col=blood_col),
             [node("Drops", ps(10, [1.5, 3.5], [0.4, 0.7], [0.25, 0.4], [0.6, 0.0, 0.02, 1],
                               shape="Cone", angle=40, radius=0.05, gravity=2.0, col=blood_col))]))

    # The enemy death burst, cyan and white; scaled 3 x the enemy's size by the manager, so it is
    # simulated locally and authored at a third of its shown size.
    add("enemiesDeathVfx",
        node("EnemyDeath", ps(30, [0.5, 1.3], [0.35, 0.6], [0.2, 0.42], [0.55, 1.0, 1.0, 1],
                              space="Local",
                              col=fade((0, [1.6, 1.6, 1.6, 1]), (0.5, [1, 1, 1, 0.9]),
                                       (1, [0.6, 0.9, 1, 0])), sz=shrink(0.2)),
             [node("Core", ps(3, [0, 0.2], [0.15, 0.22], [0.9, 1.3], [0.85, 1.0, 1.0, 0.9],
                              radius=0.0, space="Local",
                              col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0]))))]))

    # The tank's grab: a yellow flash with a star of sparks.
    star = {"enabled": True, "lifetime": 0.08, "minVertexDistance": 0.04, "widthMultiplier": 0.8}
    add("stunHitVfx",
        node("StunHit", ps(16, [2, 5], [0.2, 0.35], [0.1, 0.2], [1.0, 0.92, 0.25, 1],
                           col=fade((0, [1, 1, 1, 1]), (1, [1, 0.8, 0.3, 0])), trails=star),
             [node("Flash", ps(3, [0, 0.3], [0.16, 0.22], [1.2, 1.8], [1.0, 0.95, 0.35, 0.9],
                               radius=0.0, col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0]))))]))

    add("wispExplosionVfx", puff("WispExplosion", [0.55, 0.85, 1.0, 1], count=26,
                                 size=(0.12, 0.3), speed=(1, 4)))

    fire = fade((0, [1, 1, 0.7, 1]), (0.3, [1, 0.55, 0.15, 1]), (0.7, [0.6, 0.12, 0.05, 0.8]),
                (1, [0.2, 0.05, 0.02, 0]))
    add("gunPowderHitVfx",
        node("GunPowderHit", ps(24, [2, 5], [0.3, 0.6], [0.25, 0.5], [1, 0.8, 0.3, 1],
                                gravity=-0.2, col=fire, sz=shrink(0.5)),
             [node("Smoke", ps(8, [0.5, 1.2], [0.6, 0.9], [0.5, 0.8], [0.3, 0.28, 0.26, 0.6],
                               gravity=-0.15, col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0])))),
              flash([1, 0.9, 0.5, 1], 1.4, 0.1)]))

    # The slam: a sandy shock ring over the ground and a puff of dust. Its node also carries the
    # growing damage sphere.
    sphere = [{"type": "SphereCollider", "isTrigger": True, "radius": 0},
              {"type": "VfxAnimatedCollider"}]
    add("slamHitVfx",
        node("SlamHit", {"type": "ParticleSystem", "main": {"duration": 0.6, "looping": False,
                                                             "playOnAwake": False},
                         "emission": {"rateOverTime": 0}},
             [flat_ring("Ring", 90, 3.6, 0.45, [0.22, 0.36], [1.0, 1.0, 1.0, 1]),
              node("Dust", ps(12, [0.4, 1.2], [0.5, 0.8], [0.45, 0.8], [0.55, 0.42, 0.3, 0.55],
                              radius=0.3, gravity=-0.1, space="Local",
                              col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0]))), pos=(0, 0.3, 0))],
             extra=sphere))

    # The hand of god: a golden column of light striking down, a golden ring and a white flash;
    # scaled by the strike's radius. The crack is the dark debris thrown over the ground.
    add("handOfGodHitVfx",
        node("HandOfGodHit", {"type": "ParticleSystem", "main": {"duration": 0.6, "looping": False,
                                                                  "playOnAwake": False},
                              "emission": {"rateOverTime": 0}},
             [node("Column", ps(40, [4, 9], [0.2, 0.4], [0.25, 0.55], [1.0, 0.85, 0.3, 1],
                                shape="Cone", angle=6, radius=0.45, space="Local",
                                col=fade((0, [1.4, 1.4, 1.2, 1]), (1, [1, 0.8, 0.3, 0])),
                                sz=shrink(0.3)),
                   rot=(-90, 0, 0)),
              flat_ring("Ring", 60, 2.6, 0.4, [0.2, 0.35], [1.0, 0.82, 0.25, 1]),
              node("Flash", ps(2, 0, 0.12, [1.6, 2.2], [1, 1, 0.85, 0.95], radius=0.0,
                               col=fade((0, [1, 1, 1, 1]), (1, [1, 1, 1, 0]))), pos=(0, 0.6, 0))],
             extra=sphere))
    add("crackVfx",
        node("Crack", ps(36, [2.5, 6], [0.9, 1.3], [0.18, 0.4], [0.3, 0.2, 0.12, 1],
                         space="Local", col=fade((0, [1, 1, 1, 1]), (0.8, [1, 1, 1, 1]), (1, [1, 1, 1, 0])),
                         sz=shrink(0.6)),
             pos=(0, 0.05, 0), scale=(1, 0.03, 1)))

    manager = {"type": "GlobalVfxManager", "distanceFromScreen": 10, "impulseSource": ""}
    manager.update(fields)

    # (name, clip, volume, pitch): the power-ups' sounds, then the game's own impacts,
    # pick-ups and clicks. The hero's own hurt is the enemies' hit played lower and slower.
    sound_names = [("HandOfGodInit", "HandOfGodInit", 0.9, 1.0),
                   ("HandOfGodHit", "HandOfGodHit", 1.0, 1.0),
                   ("WhirlWind", "WhirlWind", 0.8, 1.0), ("DamageReturn", "DamageReturn", 0.8, 1.0),
                   ("Slam", "Slam", 1.0, 1.0), ("Blackhole", "Blackhole", 0.8, 1.0),
                   ("Wisp", "Wisp", 0.8, 1.0), ("GunPowderInit", "GunPowderInit", 0.8, 1.0),
                   ("GunPowderHit", "GunPowderHit", 0.9, 1.0),
                   ("Hit", "Hit", 0.5, 1.0), ("PlayerHit", "Hit", 0.47, 0.7),
                   ("Pickup", "Pickup", 0.8, 1.0), ("LevelUp", "LevelUp", 0.9, 1.0),
                   ("Click", "Click", 0.8, 1.0)]
    sounds = {"type": "SoundManager",
              "soundsArray": [{"name": n, "Clip": c, "Volume": v, "Pitch": p,
                               "PlayOnAwake": False, "loop": n in ("WhirlWind", "Blackhole")}
                              for n, c, v, p in sound_names],
              "enemyDeathSoundsArray": ["Sounds/EnemyDeath1", "Sounds/EnemyDeath2"],
              "playerShootSound": "Sounds/Shot"}
    source = lambda name, clip, vol: {"name": name, "components": [
        {"type": "AudioSource", "clip": clip, "volume": vol}]}
    sound_node = {"name": "Sounds",
                  "components": [{"type": "MixerController", "masterMixer": "audio/MasterMixer"},
                                 sounds],
                  "children": [source("EnemyDeath1", "EnemyDeath1", 0.6),
                               source("EnemyDeath2", "EnemyDeath2", 0.6),
                               # Shots are many: quieter than the rest so they never drown it.
                               source("Shot", "Shot", 0.6),
                               # The level's music loops from the start, under the effects.
                               {"name": "Music", "components": [
                                   {"type": "AudioSource", "clip": "Music", "volume": 1.0,
                                    "loop": True, "playOnAwake": True,
                                    "mixer": "audio/MasterMixer", "outputGroup": "Ambient"}]}]}
    return {"name": "Effects",
            "components": [manager, {"type": "CameraImpulseSource", "amplitude": 0.35,
                                     "duration": 0.35, "frequency": 18}],
            "children": kids + [sound_node]}


def effects_scene():
    ground = {"name": "Ground", "scale": [16, 1, 16],
              "components": [{"type": "MeshRenderer", "mesh": "Plane",
                              "material": "materials/Ground"}]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12.5, -4.2],
              "rotation": [62, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 70,
                              "backgroundColor": [0.55, 0.78, 0.96, 1]}]}
    sun = {"name": "Sun", "rotation": [50, -35, 0],
           "components": [{"type": "DirectionalLight", "intensity": 0.62, "shadowStrength": 0.6,
                           "shadowDistance": 22}]}
    showcase = {"name": "Showcase",
                "components": [{"type": "VfxShowcase", "origin": [-2.4, 0, -2.2], "spacing": 2.4,
                                "columns": 3, "delay": 0.8, "interval": 1.5}]}
    return {"nodes": [camera, sun, ground, {"template": "framework/effects"}, showcase]}


def hero_effects_scene():
    """The hero standing still while the showcase switches his own effects through his brain."""
    ground = {"name": "Ground", "scale": [8, 1, 8],
              "components": [{"type": "MeshRenderer", "mesh": "Plane",
                              "material": "materials/Ground"},
                             {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [10, 1, 10]}],
              "layer": "Ground"}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5.2, -6.2],
              "rotation": [33, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 60,
                              "backgroundColor": [0.55, 0.78, 0.96, 1]}]}
    sun = {"name": "Sun", "rotation": [50, -35, 0],
           "components": [{"type": "DirectionalLight", "intensity": 0.62, "shadowStrength": 0.6,
                           "shadowDistance": 22}]}
    showcase = {"name": "Showcase",
                "components": [{"type": "VfxShowcase", "heroEffects": True, "delay": 0.6,
                                "interval": 1.6}]}
    return {"nodes": [camera, sun, ground, {"template": "framework/effects"},
                      {"template": "player/hero", "rotation": [0, 180, 0]}, showcase]}


if __name__ == "__main__":
    OUT.node_file("templates/framework/effects.json", effects_template())
    OUT.scene_file("scenes/dev/effects.json", effects_scene())
    OUT.scene_file("scenes/dev/hero_effects.json", hero_effects_scene())
