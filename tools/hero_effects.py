"""The hero's own effects for the hero template (tools/gen_hero_content.py imports this): the
booster auras and their start bursts, the heal, the post-slam acceleration (PlayerVfxManager on
the hero's root, moved onto the worn model when the level starts) and the stun stars above each
model's head (the "stunVfx" node the PlayerVfxManager looks for)."""


def _ps(looping, count, rate, speed, life, size, color, shape="Sphere", radius=0.3, angle=25,
        gravity=0.0, space="World", fade_to=None, duration=1.0, shrink=None):
    c = {"type": "ParticleSystem",
         "main": {"duration": duration, "looping": looping, "playOnAwake": False,
                  "startLifetime": life, "startSpeed": speed, "startSize": size,
                  "startColor": color, "gravityModifier": gravity, "simulationSpace": space,
                  "maxParticles": max(count * 2, int(rate * 2) + 8, 16)},
         "emission": {"rateOverTime": rate,
                      "bursts": [{"time": 0, "count": count}] if count else []},
         "shape": {"shape": shape, "radius": radius, "angle": angle},
         "colorOverLifetime": {"enabled": True, "color": [
             {"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.6, "color": [1, 1, 1, 0.8]},
             {"time": 1, "color": (fade_to or [1, 1, 1]) + [0]}]}}
    if shrink is not None:
        c["sizeOverLifetime"] = {"enabled": True, "size": [[0, 1], [1, shrink]]}
    return c


def _node(name, comp, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), active=False):
    return {"name": name, "active": active, "position": list(pos), "rotation": list(rot),
            "scale": list(scale), "components": [comp]}


def _aura(name, color):
    """Sparks rising around the hero while a booster runs."""
    return _node(name, _ps(True, 0, 45, [0.2, 0.6], [0.5, 0.8], [0.14, 0.26], color, radius=0.55,
                           gravity=-0.6, shrink=0.3), pos=(0, 0.9, 0))


def _burst_ring(name, color):
    """The start of a booster: a ring flashing out at the hero's feet."""
    return _node(name, _ps(False, 40, 0, 3.0, 0.35, [0.18, 0.3], color, radius=0.05,
                           space="Local", duration=0.4, shrink=0.4),
                 pos=(0, 0.15, 0), scale=(1, 0.05, 1))


def player_effects():
    """The PlayerVfx node (a child of the hero's root) and the PlayerVfxManager component."""
    kids = [
        _aura("AttackSpeedAura", [1.0, 0.85, 0.2, 1]),
        _burst_ring("AttackSpeedBurst", [1.0, 0.9, 0.3, 1]),
        _aura("DamageAura", [1.0, 0.2, 0.15, 1]),
        _burst_ring("DamageBurst", [1.0, 0.3, 0.2, 1]),
        # Heal: green motes welling up around the hero.
        _node("Heal", _ps(False, 26, 0, [1.5, 3.0], [0.6, 0.9], [0.15, 0.3], [0.35, 1.0, 0.45, 1],
                          shape="Cone", angle=20, radius=0.5, gravity=-0.2, duration=0.9,
                          shrink=0.4), rot=(-90, 0, 0)),
        # After a slam: pale streaks flying off behind the running hero.
        _node("Accelerate", dict(_ps(True, 0, 40, [0.5, 1.5], [0.2, 0.35], [0.08, 0.14],
                                     [0.85, 0.95, 1.0, 1], radius=0.4),
                                 trails={"enabled": True, "lifetime": 0.15,
                                         "minVertexDistance": 0.05, "widthMultiplier": 0.6}),
              pos=(0, 0.5, 0)),
    ]
    manager = {"type": "PlayerVfxManager",
               "boosterAttSpeedVfx": "PlayerVfx/AttackSpeedAura",
               "boosterInitAttSpeedVfx": "PlayerVfx/AttackSpeedBurst",
               "boosterDmgVfx": "PlayerVfx/DamageAura",
               "boosterInitDmgVfx": "PlayerVfx/DamageBurst",
               "boosterHealVfx": "PlayerVfx/Heal",
               "accelerateVfx": "PlayerVfx/Accelerate"}
    return {"name": "PlayerVfx", "children": kids}, manager


def stun_vfx():
    """Yellow stars circling above the head while the hero is stunned (in the Body frame)."""
    return {"name": "stunVfx", "position": [0, 1.0, 0],
            "components": [_ps(True, 0, 22, [0.3, 0.6], [0.4, 0.6], [0.14, 0.24],
                               [1.0, 0.95, 0.3, 1], radius=0.35, space="Local", shrink=0.5)]}


def whirl_trail():
    """The whirlwind's point on a model (in the Body frame): the blade that sweeps round the
    spinning hero, switched on only during a spin, and the swirl the effects manager plays."""
    blade = {"name": "Blade", "active": False, "position": [0, 0.3, 0], "layer": "Default",
             "components": [
                 {"type": "Rigidbody", "isKinematic": True},
                 {"type": "SphereCollider", "radius": 0.7, "isTrigger": True},
                 {"type": "PU_Whirl_DamageCollider"}]}
    swirl = {"name": "Swirl", "position": [0, 0.4, 0],
             "components": [_ps(True, 0, 70, [0.1, 0.3], [0.25, 0.4], [0.18, 0.32],
                                [0.85, 0.95, 1.0, 0.9], radius=0.5, space="World", shrink=0.2)]}
    return {"name": "WhirlTrail", "position": [0, 0, 0], "children": [blade, swirl]}
