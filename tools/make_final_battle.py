#!/usr/bin/env python3
"""Writes the witches' and the final battle's content: the archetypes that the witches, the boss and the
altar spawn (Resources/Archetypes/), the three arena witches (tools/world/arenas_witches.json) and the final
battle zone around the altar (tools/world/final.json), and the HUD's "lightscreen" at the end of
tools/world/hud.json. Standard library only; the output is committed:

    python3 tools/make_final_battle.py
    python3 tools/make_world.py          # then file the fragments into the cells

The posts of the boss and its witches are fixed in the altar's code: (-23059, 8000) and (-24013, 7160),
(-23064, 6900), (-22129, 7160); the altar stands at (-23059, 6000).
"""

import json
import os

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
ARCHETYPES = os.path.join(REPO, "Resources", "Archetypes")
WORLD = os.path.join(TOOLS, "world")

TEX = "..//Resources//Textures//"
SPINE = "..//Resources//Spine//"

ALTAR = (-23059.0, 6000.0)
# A sprite's depth is (y + sorting y) / the level's "mMaxHeight" (9500 in LevelWithSpaces.json) and is cut
# off beyond 1: the floor and the back wall sort far back, yet inside it.
WITCH_POSTS = [(-24013.0, 7160.0), (-23064.0, 6900.0), (-22129.0, 7160.0)]
TELEPORT_ARRIVAL = (-23059.0, 3500.0)
# Inside each arena, a little behind its centre, so the hero meets the witch's shots as he enters.
ARENA_WITCHES = [(-13000.0, 450.0), (-16000.0, 2950.0), (-16000.0, -2050.0)]


def vec(x, y):
    return {"x": float(x), "y": float(y)}


def colour(r, g, b, a=1.0):
    return {"r": float(r), "g": float(g), "b": float(b), "a": float(a)}


def obj(name, position, scale, components, tag=4, space="MainArea", sorting=(0.0, 0.0)):
    return {"name": name, "mPosition": vec(*position), "mRotation": 0.0, "mScale": vec(*scale),
            "mSortingPos": vec(*sorting), "Tag": tag, "mSceneSpace": space, "Components": components}


def sprite(texture, alpha=1.0, blend_to=None, visible=True, see_through=False):
    record = {"_type": "Sprite", "FlipX": False, "FlipY": False, "mTextureName": TEX + texture,
              "mModColor": colour(1, 1, 1, alpha), "mBlendinFactor": 0.0, "mbBlendTextures": blend_to is not None,
              "mBlendingTexture": TEX + blend_to if blend_to else "", "mbEmitOutline": False,
              "mbPartiallyVisible": see_through, "mbVisible": visible}
    return record


def skeleton(folder, animation, paused=False, visible=True, alpha=1.0, see_through=False):
    return {"_type": "SpineAnimation", "mAnimName": SPINE + folder + "/" + folder + ".anim",
            "mCurrentAnimation": animation, "mModColor": colour(1, 1, 1, alpha), "mOffset": vec(0, 0),
            "mRelSize": vec(1, 1), "mRelSpeed": 1.0, "mbEmitOutline": False, "mbFlipX": False,
            "mbPartiallyVisible": see_through, "mbPause": paused, "mbRotate": True, "mbVisible": visible}


def shadow(width=0.6):
    return {"_type": "Shadow", "mModColor": colour(1, 1, 1), "mOffset": vec(0, 27), "mRelativeSize": vec(width, 0.2),
            "mTextureName": TEX + "Shadow2.png", "mbReceiveShadow": True, "mbUseGlobalShadow": True,
            "mbVisible": True}


def box(size, offset=(0, 0), ghost=False):
    return {"_type": "BoxCollider", "mCollSize": vec(*size), "mOffset": vec(*offset), "ghost": ghost,
            "mCollisionShape": 1}


def body(state):
    return {"_type": "RigidBody", "mColliderState": state, "mInvMass": 0.0 if state else 1.0,
            "mGravity": vec(0, 0), "mDrag": 0.99}


def particles(name, start, end, emit, life, velocity_y, scale, to_destination=False, shape=4, radius=60.0,
              following=None):
    record = {"_type": "ParticleSystem", "name": [ord(c) for c in name] + [0] * (30 - len(name)),
              "mbPause": True, "mEmitRate": emit, "mMaxEmittedCount": 0, "minLife": life[0], "maxLife": life[1],
              "mShape": shape, "mRadius": radius, "mFillShape": True, "mParticleTexture": TEX + "Particle.png",
              "maxParticles": 512, "mbRenderAlphaBlendend": True, "SortingPos": 0.0, "Rotate_particles": False,
              "rotation_speed": 0.0, "Slow_Down": False, "explosion_speed": vec(0, 0),
              "XStartVel": vec(-0.6, 0.6), "XEndtVel": vec(-0.3, 0.3), "YStartVel": vec(*velocity_y),
              "YEndtVel": vec(*velocity_y), "mColorStart": start, "mColorEnd": end,
              "mParticleColor": colour(1, 1, 1), "mScaleStart": vec(*scale), "mScaleEnd": vec(scale[0] * 0.4, scale[1] * 0.4),
              "CenterOffset": vec(0, 0), "mFrame": vec(0, 0), "mLineStart": vec(0, 0), "mLineEnd": vec(0, 0),
              "mDestination": vec(0, 0), "mPosition": vec(0, 0), "mbGoToDestination": to_destination,
              "mDistorsionRate": 0.3, "mbFollowParent": False, "mUseEmitterDepth": False, "mbCopyDepthOnInit": False,
              "mDepthOffset": 0.0}
    if following is not None:
        record["NextPartSystem"] = following
    return record


def witch_particles(tint):
    """The smoke she vanishes in, then her buff's beam (the second link)."""
    beam = particles("beam", colour(*tint, 0.9), colour(1, 1, 1, 0.0), 60, (0.5, 0.8), (0, 0), (40, 40),
                     to_destination=True, shape=0, radius=0.0)
    return particles("smoke", colour(0.25, 0.2, 0.3, 0.8), colour(0.5, 0.45, 0.55, 0.0), 40, (0.6, 1.2),
                     (0.5, 2.0), (120, 120), following=beam)


def machine(name, states, initial):
    return {"_type": "Actor", "State Machines": [{"Name": name, "States": states, "CurrentStateName": initial}]}


WITCH_TINTS = [(0.75, 0.35, 1.0), (0.3, 0.9, 0.5), (1.0, 0.55, 0.2)]
SPELLS = [
    [{"_type": "SorginaNormalShotState"}, {"_type": "SorginaSmartShotState"}],
    [{"_type": "SorginaDebufState"}, {"_type": "SorginaBombShotState"}],
    [{"_type": "SorginaThunderState", "max_radious": 450},
     {"_type": "SorginaSummonState", "spawn1": vec(-260, -120), "spawn2": vec(260, -120)}],
]


def witch_components(i, logic, states, initial):
    folder = "Sorgina%d" % i
    return [skeleton(folder, "Idle"), shadow(0.5), machine(folder, states, initial), {"_type": "EnemyLogic"},
            {"_type": "Health"}, {"_type": "AnimationChange"}, witch_particles(WITCH_TINTS[i - 1]), logic,
            box((90, 60), (0, -30)), body(1)]


def arena_witch(i):
    idle = "Sorgina%dIdleState" % i
    states = ([{"_type": idle}, {"_type": "SorginaBuffState", "range": 1200.0, "show_range": False}] + SPELLS[i - 1] +
              [{"_type": "SorginaDisappearState"}])
    return obj("Sorgina%d" % i, ARENA_WITCHES[i - 1], (230, 230),
               witch_components(i, {"_type": "SorginaLogic", "SorginaID": i}, states, idle), tag=0)


def boss_witch(i):
    spell = [{"_type": "SorginaNormalShotState"}, {"_type": "SorginaBombShotState"},
             {"_type": "ABSorginaThunderState", "max_radious": 450}][i - 1]
    name = "ABSorgina%d" % i
    states = [{"_type": name}, spell, {"_type": "SorginaDisappearState"}]
    return obj(name, (0, 0), (230, 230), witch_components(i, {"_type": "ABSorginaLogic", "SorginaID": i}, states, name),
               tag=0)


def akerbeltz():
    states = [{"_type": s} for s in ("AkerbeltzFase1", "AkerbeltzFase2", "AkerbeltzFase3", "AkerbeltzFase4",
                                     "AkerbeltzDeath", "AkerbeltzNormalShot", "AkerbeltzExplosionShot",
                                     "AkerbeltzThunder")]
    # Not an Enemy: the hero's blows pass through him, and no witch buffs him.
    return obj("Akerbeltz", (0, 0), (520, 520),
               [skeleton("Akerbeltz", "Idle"), shadow(0.7), {"_type": "AnimationChange"},
                machine("Akerbeltz", states, "AkerbeltzFase1"), {"_type": "AkerbeltzLogic"}], tag=2)


def archetypes():
    out = {
        "Akerbeltz": akerbeltz(),
        "Shield": obj("Shield", (0, 0), (300, 300), [sprite("72 pixel/Shield.png", 0.55, see_through=True)], sorting=(0, -150)),
        "Pentagrama": obj("Pentagrama", (0, 0), (216, 216), [sprite("72 pixel/Pentagrama.png", see_through=True)], sorting=(0, 200)),
        "thunder": obj("thunder", (0, 0), (216, 108), [sprite("72 pixel/Thunder_Mark.png", 0.0, see_through=True),
                                                      {"_type": "ThunderLogic"}], sorting=(0, 100)),
        "thundernolight": obj("thundernolight", (0, 0), (216, 108), [sprite("72 pixel/Thunder_Mark.png", 0.0, see_through=True),
                                                                    {"_type": "ThunderNoLightLogic"}],
                              sorting=(0, 100)),
        # The bolt hangs 850 above its mark; it strikes where it meets the ground.
        "lightning": obj("lightning", (0, 0), (170, 1750),
                         [sprite("72 pixel/Lightning.png", see_through=True), body(2), box((180, 120), (50, -850), ghost=True),
                          {"_type": "LightningLogic"}], sorting=(0, -900)),
    }
    for i in (1, 2, 3):
        out["ABSorgina%d" % i] = boss_witch(i)
    return out


def final_zone():
    x, y = ALTAR
    main = [
        obj("Altar", ALTAR, (430, 320), [sprite("Boss/Altar_Calm.png", blend_to="Boss/Altar_Hell.png"),
                                          {"_type": "AltarComp"}]),
        obj("AltarAnimated", ALTAR, (430, 430), [skeleton("Altar", "Activate", paused=True, visible=False)]),
        obj("Spotlight", (x, y + 60), (900, 900), [sprite("Boss/Spotlight.png", 0.9, see_through=True)], sorting=(0, -300)),
        obj("Floor", (x, y + 1050), (5400, 3300), [sprite("Boss/Floor_Calm.png", blend_to="Boss/Floor_Hell.png")],
            sorting=(0, 9400 - (y + 1050))),
        obj("Fondo", (x, y + 2900), (5400, 1300), [sprite("Boss/Fondo_Calm.png", blend_to="Boss/Fondo_Hell.png")],
            sorting=(0, 9300 - (y + 2900))),
        obj("Techo", (x, y + 3450), (5400, 500), [sprite("Boss/Techo_Calm.png", blend_to="Boss/Techo_Hell.png")],
            sorting=(0, -9000)),
        # Hidden until the altar fades it in.
        obj("Fire", (x, y - 250), (260, 260), [skeleton("Fire", "Burn", alpha=0.0, see_through=True)]),
        # While the hero walks up from the teleport's arrival the camera follows him along the way, a little
        # wider than in the world.
        obj("CameraJointAB", (x, y + 400), (1, 1),
            [{"_type": "CameraJoint", "range": 10000.0, "scalar": 1.5, "move_speed": 0.02, "scale_speed": 0.02,
              "multiple_joints": True, "cinematic": False, "init_joint": vec(x - 500, TELEPORT_ARRIVAL[1] + 300),
              "end_joint": vec(x + 500, y + 300)}]),
        # In the fight the camera slides with the hero sideways only, high and wide enough to hold the altar
        # below and the boss at its post above.
        obj("CameraJointBoss", (x, y + 1250), (1, 1),
            [{"_type": "CameraJoint", "range": 0.0, "scalar": 2.6, "move_speed": 0.03, "scale_speed": 0.02,
              "multiple_joints": True, "cinematic": True, "init_joint": vec(x - 700, y + 1250),
              "end_joint": vec(x + 700, y + 1250)}]),
        obj("Waves", (x, y + 500), (1, 1),
            [{"_type": "WaveManager", "mTimeBetweenWaves": 5.0, "mEnemiesPerWave": [3, 4, 4, 5, 5, 6, 6, 6],
              "mGroups": [2, 4, 6, 8],
              "mSpawnPoints": [vec(-1300, -300), vec(1300, -300), vec(-900, 900), vec(900, 900), vec(0, -900)]}]),
    ]
    # The way from the teleport's arrival up to the altar's floor is the ground's own dark flagstones.
    for i, (px, py) in enumerate(WITCH_POSTS, 1):
        main.append(obj("SorginaPost%d" % i, (px, py - 60), (260, 140), [sprite("72 pixel/Rock_Big.png")],
                        sorting=(0, 80)))
    main.append(obj("TeleportArrival", TELEPORT_ARRIVAL, (216, 216), [sprite("72 pixel/Teleport_Closed.png")],
                    sorting=(0, 300)))
    return {"MainArea": main}


def lightscreen():
    """The thunder's white flash over the whole screen; it lives in the HUD's fragment (tools/world/hud.json)."""
    return obj("lightscreen", (0, 0), (1920, 1080), [sprite("HUD/Lightscreen.png", 0.0)], space="HUD")


def write(path, record):
    text = json.dumps(record, indent=4) + "\n"
    with open(path + ".tmp", "w") as out:
        out.write(text)
    os.replace(path + ".tmp", path)


def main():
    for name, record in archetypes().items():
        write(os.path.join(ARCHETYPES, name + ".json"), record)
    write(os.path.join(WORLD, "arenas_witches.json"), {"MainArea": [arena_witch(i) for i in (1, 2, 3)]})
    write(os.path.join(WORLD, "final.json"), final_zone())
    hud_path = os.path.join(WORLD, "hud.json")
    with open(hud_path) as source:
        hud = json.load(source)
    hud["HUD"] = [o for o in hud["HUD"] if o.get("name") != "lightscreen"] + [lightscreen()]
    write(hud_path, hud)


if __name__ == "__main__":
    main()
