#!/usr/bin/env python3
"""Writes the experience bar template (content/templates/ui/xp_bar.json).

    python3 tools/gen_xp_bar.py [CONTENT_DIR]

The root "XpBar" is the bar's dark round-cornered track at the top of the screen and carries
XpProgress. Below it: "Bar", the horizontally filled image; "FakeBar", a full bar over it whose
image is switched off (the HUD switches it on while the upgrade choice is on screen);
"FullBarGlow", the level-up glow, a particle effect kept under the bar (WidgetAnchor) whose sparks
gather into it (XpVfx), played and stopped by the HUD; and the pool of experience dots, small
glowing cyan spheres with a short trail, each with its XpDotObject.

The bar sits in the top middle of the 1080 x 1920 reference layout, leaving the top left to the
level label and the ingot counter and the top right to the settings button.
"""
from content_json import Writer

OUT = Writer("tools/gen_xp_bar.py")

DOTS = 45
# Reference pixels.
BAR_TOP = 64
BAR_SIZE = [500, 60]
INSET = 7
# The bar's colours: a deep teal at rest, a pale cyan in the blink; both read on the dark
# track and over the bright ground.
DARK_GREEN = [0.1, 0.78, 0.62, 1]
LIGHT_GREEN = [0.55, 1.0, 0.92, 1]
TRACK = [0.04, 0.06, 0.13, 0.88]
# World units of the dots' and the glow's point in front of the camera (the bar's own setting).
POINT_DISTANCE = 10.0
# The bar's half width in world units at that distance: 250 reference pixels of a screen
# 1920 reference pixels and 2 x 10 x tan(35 degrees) world units high.
HALF_WIDTH = 1.8


def fill_image(fill, color):
    inner = BAR_SIZE[1] - 2 * INSET
    return {"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "size": [-2 * INSET, -2 * INSET], "fillMethod": "Horizontal", "fillAmount": fill,
            "color": color, "cornerRadius": inner / 2}


def glow():
    """Soft cyan sparks around the full bar, drawn in toward its middle."""
    return {
        "name": "FullBarGlow",
        "scale": [1, 0.14, 0.05],
        "components": [
            {"type": "WidgetAnchor", "widget": "Bar", "distance": POINT_DISTANCE},
            {
                "type": "ParticleSystem",
                "main": {"duration": 1.0, "looping": True, "playOnAwake": False,
                         "startLifetime": [0.5, 0.9], "startSpeed": [0.8, 1.8],
                         "startSize": [0.4, 0.85], "startColor": [0.2, 0.95, 1.0, 0.9],
                         "simulationSpace": "Local", "maxParticles": 96},
                "emission": {"rateOverTime": 100},
                "shape": {"shape": "Sphere", "radius": HALF_WIDTH},
                "colorOverLifetime": {"enabled": True, "color": [
                    {"time": 0, "color": [1, 1, 1, 0]},
                    {"time": 0.25, "color": [1, 1, 1, 1]},
                    {"time": 1, "color": [0.1, 0.8, 1, 0]}]},
                "sizeOverLifetime": {"enabled": True, "size": [[0, 0.6], [1, 1.2]]},
                # Its own seed: the glow takes nothing from the scene's generator, so adding
                # it changes no fight.
                "randomSeed": 1609,
            },
            {"type": "XpVfx", "target": "FullBarGlow", "speed": 1.5},
        ],
    }


def dot(i):
    return {
        "name": "Dot %d" % i,
        "scale": [0.5, 0.5, 0.5],
        "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Experience",
             "castShadows": False},
            {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.32, "endWidth": 0.0,
             "minVertexDistance": 0.05, "maxPoints": 24,
             "colorGradient": [{"time": 0, "color": [0.5, 1, 1, 0.9]},
                               {"time": 1, "color": [0.2, 0.9, 0.9, 0]}]},
            {"type": "XpDotObject"},
        ],
    }


def xp_bar():
    return {
        "name": "XpBar",
        "components": [
            {"type": "Group", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "position": [0, BAR_TOP], "size": BAR_SIZE, "background": TRACK,
             "cornerRadius": BAR_SIZE[1] / 2},
            {"type": "XpProgress", "xpBarImg": "Bar", "darkGreen": DARK_GREEN,
             "lightGreen": LIGHT_GREEN, "barPointDistance": POINT_DISTANCE},
        ],
        "children": [
            {"name": "Bar", "components": [fill_image(0, DARK_GREEN)]},
            {"name": "FakeBar",
             "components": [dict(fill_image(1, LIGHT_GREEN), enabled=False)]},
            glow(),
        ] + [dot(i) for i in range(1, DOTS + 1)],
    }


if __name__ == "__main__":
    OUT.node_file("templates/ui/xp_bar.json", xp_bar())
