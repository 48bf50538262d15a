#!/usr/bin/env python3
"""Writes the cannon collection: the battle models of the cannons after the first
(scenes/templates/cannons.json) and the collection screen (scenes/templates/cannon_panel.json).

One table drives both, so a cannon's picture on the screen and its model in battle share
their barrel length and thickness, colours and base. "Cannon_01" is the battle rig's own
model (scenes/templates/battle_rig.json); its launch point is copied into every other model so
that all cannons shoot alike.

Pacing: a victory pays 50 coins (the victory screen's reward), so after level L a player has
earned 50 * (L - 1). The coin cannons together cost 1950, what 39 victories pay, and the level
cannons come at levels 5, 15 and 30: something new every five to eight levels up to level 40.

Run from the repository root: python3 tools/make_cannons.py
"""

import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "scenes", "templates")

# name, label, rule ("start", "coins", "level"), level or price, and the look:
# barrel length and thickness (world units), colours, base width and height, bands, wheels.
CANNONS = [
    dict(name="Cannon_01", label="Classic", rule="start", value=0,
         length=1.6, thickness=0.45, barrel="#2f3339", band="#c9a227", hub="#3b3f46",
         mount="#5b616b", base="#4a4f57", base_w=1.8, base_h=0.4, bands=0, wheels=False),
    dict(name="Cannon_02", label="Bronze", rule="coins", value=150,
         length=1.7, thickness=0.5, barrel="#b87333", band="#6b3e1c", hub="#8a5a2b",
         mount="#5c4033", base="#3f2d20", base_w=1.7, base_h=0.4, bands=1, wheels=True),
    dict(name="Cannon_03", label="Stubby", rule="level", value=5,
         length=1.15, thickness=0.75, barrel="#4b5563", band="#9ca3af", hub="#374151",
         mount="#6b7280", base="#1f2937", base_w=2.0, base_h=0.5, bands=1, wheels=False),
    dict(name="Cannon_04", label="Long Tom", rule="coins", value=350,
         length=2.4, thickness=0.4, barrel="#1e3a5f", band="#93c5fd", hub="#1e293b",
         mount="#334155", base="#0f172a", base_w=1.8, base_h=0.4, bands=2, wheels=True),
    dict(name="Cannon_05", label="Royal", rule="level", value=15,
         length=1.9, thickness=0.55, barrel="#d4af37", band="#7c2d12", hub="#991b1b",
         mount="#7f1d1d", base="#450a0a", base_w=1.9, base_h=0.45, bands=2, wheels=False),
    dict(name="Cannon_06", label="Jade", rule="coins", value=600,
         length=2.0, thickness=0.5, barrel="#0f766e", band="#ccfbf1", hub="#134e4a",
         mount="#115e59", base="#042f2e", base_w=1.8, base_h=0.4, bands=1, wheels=True),
    dict(name="Cannon_07", label="Crimson", rule="level", value=30,
         length=2.2, thickness=0.6, barrel="#b91c1c", band="#fbbf24", hub="#1f2937",
         mount="#450a0a", base="#111827", base_w=2.0, base_h=0.5, bands=2, wheels=False),
    dict(name="Cannon_08", label="Thunder", rule="coins", value=850,
         length=2.3, thickness=0.7, barrel="#312e81", band="#a5b4fc", hub="#1e1b4b",
         mount="#3730a3", base="#0b0a2a", base_w=2.0, base_h=0.45, bands=2, wheels=True),
]

MOUNT_H = 0.7
PICTURE_ELEVATION = 15


def mesh(name, kind, colour, position, scale, rotation=None):
    part = {"name": name, "layer": 2, "position": position, "scale": scale}
    if rotation:
        part["rotation"] = rotation
    part["components"] = [{"type": "MeshRenderer", "mesh": kind, "color": colour, "castShadows": True}]
    return part


def r(x):
    return round(x, 3)


def launch_point(rig):
    """The launch point of the rig's own cannon, to shoot alike from every model."""
    cannon = rig["templates"]["Cannon_01"]
    root = next(c for c in cannon["children"] if c["name"] == "CannonRoot")
    barrel = next(c for c in root["children"] if c["name"] == "Barrel")
    point = copy.deepcopy(next(c for c in barrel["children"] if c["name"] == "ShootPoint"))
    for component in point["components"]:
        if component["type"] == "ProjectileThrow":
            component["markPref"] = {"template": "CannonArcMarker"}
    return point


def model(c, point):
    w, h, l, t = c["base_w"], c["base_h"], c["length"], c["thickness"]
    children = []
    if c["wheels"]:
        children.append(mesh("Base", "Box", c["base"], [0, r(h / 2), 0], [r(w * 0.8), h, w]))
        wheel = r(h * 1.7)
        for side, x in (("Left", -(w * 0.4 + 0.06)), ("Right", w * 0.4 + 0.06)):
            for end, z in (("Back", -0.28 * w), ("Front", 0.28 * w)):
                children.append(mesh("Wheel" + side + end, "Cylinder", c["hub"], [r(x), r(wheel * 0.45), r(z)],
                                     [wheel, 0.06, wheel], [0, 0, 90]))
    else:
        children.append(mesh("Base", "Cylinder", c["base"], [0, r(h / 2), 0], [w, r(h / 2), w]))
    children.append(mesh("Mount", "Box", c["mount"], [0, r(h + 0.25), 0], [0.9, MOUNT_H, 0.9]))

    hub = max(0.85, r(t * 1.5))
    barrel_parts = [mesh("BarrelMesh", "Cylinder", c["barrel"], [0, 0, r(l / 2)], [t, r(l / 2), t], [90, 0, 0])]
    for i, share in enumerate((0.53, 0.33)[: c["bands"]]):
        barrel_parts.append(mesh("Band%d" % (i + 1), "Cylinder", c["band"], [0, 0, r(l * share)],
                                 [r(t * 1.15), 0.05, r(t * 1.15)], [90, 0, 0]))
    barrel_parts.append(mesh("MuzzleRing", "Cylinder", c["band"], [0, 0, r(l - 0.05)],
                             [r(t * 1.25), 0.07, r(t * 1.25)], [90, 0, 0]))
    shoot = copy.deepcopy(point)
    shoot["position"] = [0, 0, r(l + 0.15)]
    barrel_parts.append(shoot)

    root = {"name": "CannonRoot", "layer": 2, "position": [0, r(h + MOUNT_H), 0], "children": [
        mesh("Hub", "Sphere", c["hub"], [0, 0, 0], [hub, hub, hub]),
        mesh("TrunnionLeft", "Cylinder", c["hub"], [-0.45, 0, 0], [0.3, 0.12, 0.3], [0, 0, 90]),
        mesh("TrunnionRight", "Cylinder", c["hub"], [0.45, 0, 0], [0.3, 0.12, 0.3], [0, 0, 90]),
        {"name": "Barrel", "layer": 2, "rotation": [-10, 0, 0], "children": barrel_parts},
    ]}
    children.append(root)
    return {
        "name": c["name"],
        "layer": 2,
        "components": [{
            "type": "PlayerCannon",
            "mCannonName": c["name"],
            "mFirePoint": {"ref": "CannonRoot/Barrel/ShootPoint"},
            "mCannonRoot": {"ref": "CannonRoot"},
            "mCannonUp": {"ref": "CannonRoot/Barrel"},
            "mBallTemplate": {"template": "Ball"},
        }],
        "children": children,
    }


# ---- the collection screen ----

def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": position, "sizeDelta": size}


STRETCH = ([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def image(sprite, colour, raycast=False, kind=None, **more):
    component = {"type": "Image", "sprite": sprite, "color": colour, "raycastTarget": raycast}
    if kind:
        component["imageType"] = kind
    component.update(more)
    return component


def text(value, size, colour="#ffffff", alignment="MiddleCenter", **more):
    component = {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": alignment}
    component.update(more)
    return component


def button(call, target="CannonPanel"):
    return [{"type": "Button"}, {"type": "ClickCall", "mTarget": {"ref": target}, "mCall": call}]


def picture(c):
    return {"type": "CannonPicture", "mBarrelLength": c["length"], "mBarrelThickness": c["thickness"],
            "mElevation": PICTURE_ELEVATION, "mBaseWidth": c["base_w"], "mBaseHeight": c["base_h"],
            "mBands": c["bands"], "mWheels": c["wheels"], "mBarrelColor": c["barrel"], "mBandColor": c["band"],
            "mHubColor": c["hub"], "mMountColor": c["mount"], "mBaseColor": c["base"]}


COLUMNS = [-255, -85, 85, 255]
ROW_TOPS = [-498, -700]
LIST = "CannonPanel/List/"
CLAIM = "CannonPanel/Unlock/Claim/"


def entry(index, c):
    path = LIST + c["name"]
    checker = {"type": "CannonPanelItemCkecker", "mCannonItem": {"ref": path}}
    if c["rule"] == "level":
        checker.update({"mIsCheck": True, "mIsLevelLimit": True, "mUnLockLevel": c["value"]})
    elif c["rule"] == "coins":
        checker.update({"mIsMoneyLimit": True, "mUnLockMoney": c["value"]})
    return {
        "name": c["name"],
        "components": [
            rect([0.5, 1], [0.5, 1], [0.5, 1], [COLUMNS[index % 4], ROW_TOPS[index // 4]], [150, 186]),
            image("RoundedPanel", "#2b3a67", True, "Sliced"),
            *button("CannonPanelItem.OnClickItem", path),
            {"type": "CannonPanelItem", "mCannonName": c["name"], "mNameText": {"ref": path + "/Name"},
             "mBgImage": {"ref": path}, "mIconImage": {"ref": path + "/Icon"}, "mMaskImage": {"ref": path + "/Mask"},
             "mCannonPanelItemCkecker": {"ref": path}, "mNewIcon": {"ref": path + "/New"},
             "playBtn": {"ref": CLAIM + "Video"}, "NopalayBtn": {"ref": CLAIM + "Free"}},
            checker,
        ],
        "children": [
            {"name": "Icon", "components": [rect([0, 0.28], [1, 1], [0.5, 0.5], [0, -4], [-14, -14]),
                                            image("None", "#ffffff"), picture(c)]},
            {"name": "Name", "components": [rect([0, 0], [1, 0.3], [0.5, 0.5], [0, 4], [-10, 0]),
                                            text(c["label"], 26, bestFit=True)]},
            {"name": "Mask", "active": False,
             "components": [rect(*STRETCH), image("RoundedPanel", "#00000080", False, "Filled",
                                                  fillMethod="Vertical", fillOrigin=1)]},
            {"name": "New", "active": False,
             "components": [rect([1, 1], [1, 1], [0.5, 0.5], [-14, -14], [44, 44]), image("Circle", "#ef4444")],
             "children": [{"name": "Mark", "components": [rect(*STRETCH), text("!", 30)]}]},
        ],
    }


def labelled_button(name, call, colour, caption, extra_children, active=True, size=(380, 112)):
    return {"name": name, "active": active,
            "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], list(size)),
                           image("Button", colour, True, "Sliced"), *button(call)],
            "children": extra_children + [{"name": "Caption", "components": [
                rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-120, 0]), text(caption, 42)]}]}


def balance():
    """The balance over the panel, where the main coin counter sits under it; it follows the
    stored balance like that counter does."""
    coin = "CannonPanel/Balance/Coin"
    return {"name": "Balance",
            "components": [rect([1, 1], [1, 1], [1, 1], [-24, -34], [230, 76]),
                           {"type": "CommonPanel", "mMoneyText": {"ref": coin + "/Amount"},
                            "mCoinTransform": {"ref": coin + "/Icon"}, "mCoinObj": {"ref": coin}}],
            "children": [{"name": "Coin", "components": [rect(*STRETCH), image("Bar", "#0d1428c0", False, "Sliced")],
                          "children": [
                              {"name": "Icon", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [36, 0], [70, 70]),
                                                              image("Coin", "#ffffff")]},
                              {"name": "Amount", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [38, 0], [-96, 0]),
                                                                text("0", 38, "#ffc83d", "MiddleRight")]}]}]}


def panel(cannons):
    unlock = {"name": "Unlock", "components": [rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 160], [660, 150])],
              "children": [
                  {"name": "LevelText", "active": False,
                   "components": [rect(*STRETCH), text("CHALLENGE 0/10", 46, "#ffd166")]},
                  {"name": "Money", "active": False, "components": [rect(*STRETCH)], "children": [
                      labelled_button("Buy", "CannonPanel.OnClickUnLock", "#16a34a", "0", [
                          {"name": "Coin", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [70, 0], [64, 64]),
                                                          image("Coin", "#ffffff")]}])]},
                  {"name": "Claim", "active": False, "components": [rect(*STRETCH)], "children": [
                      labelled_button("Video", "CannonPanel.OnClickAdsUnlock", "#f59e0b", "CLAIM", [
                          {"name": "Play", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [66, 0], [64, 64]),
                                                          image("Video", "#ffffff")]},
                          {"name": "Coin", "components": [rect([1, 0.5], [1, 0.5], [0.5, 0.5], [-46, 0], [44, 44]),
                                                          image("Coin", "#ffffff")]},
                          {"name": "Waiting", "components": [
                              rect([0, 0.5], [0, 0.5], [0.5, 0.5], [66, 0], [76, 76]), image("Ring", "#ffffffcc"),
                              {"type": "RotateSelf2", "mTransform": {"ref": CLAIM + "Video/Waiting"},
                               "mSpeed": [0, 0, -360], "mUseAngle": True}]}]),
                      labelled_button("Free", "CannonPanel.OnClickAdsUnlock", "#16a34a", "CLAIM FREE", [
                          {"name": "Gift", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [66, 0], [64, 64]),
                                                          image("Star", "#ffffff")]}], active=False)]},
              ]}
    first = cannons[0]
    body = {
        "name": "CannonPanel",
        "active": False,
        "components": [
            rect(*STRETCH),
            image("White", "#0b1226ff", True),
            {"type": "CannonPanel",
             "mCannonItemList": [{"ref": LIST + c["name"]} for c in cannons],
             "mCannonIcon": {"ref": "CannonPanel/Showcase/Picture"},
             "mSelectSprite": "Button", "mUnSelectSprite": "RoundedPanel", "mLockSprite": "Bar",
             "mItemUnlockLevelText": {"ref": "CannonPanel/Unlock/LevelText"},
             "mItemUnlockMoney": {"ref": "CannonPanel/Unlock/Money"},
             "mItemUnlockLevel": {"ref": "CannonPanel/Unlock/Claim"},
             "mItemUnlockMoneyText": {"ref": "CannonPanel/Unlock/Money/Buy/Caption"},
             "mVideoPlayIcon": {"ref": CLAIM + "Video/Play"},
             "mVideoCoinIcon": {"ref": CLAIM + "Video/Coin"},
             "mVideoText": {"ref": CLAIM + "Video/Caption"},
             "mVideoWaitingCircle": {"ref": CLAIM + "Video/Waiting"},
             "mVideoButton": {"ref": CLAIM + "Video"},
             "mVideoFalseColor": "#cbcbcbff"},
        ],
        "children": [
            {"name": "Title", "components": [rect([0, 1], [0, 1], [0, 1], [36, -32], [400, 80]),
                                             text("CANNONS", 58, alignment="MiddleLeft")]},
            balance(),
            {"name": "Showcase", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -140], [660, 340]),
                                                image("RoundedPanel", "#1c2a52", False, "Sliced")],
             "children": [{"name": "Picture", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-60, -40]),
                                                             image("None", "#ffffff"), picture(first)]}]},
            {"name": "List", "components": [rect(*STRETCH)],
             "children": [entry(i, c) for i, c in enumerate(cannons)]},
            unlock,
            {"name": "Back", "components": [rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 40], [300, 96]),
                                            image("Button", "#475569", True, "Sliced"),
                                            *button("CannonPanel.ShotPanel")],
             "children": [{"name": "Caption", "components": [rect(*STRETCH), text("BACK", 40)]}]},
        ],
    }
    return {
        "name": "CannonCollection",
        "components": [rect(*STRETCH),
                       {"type": "CannonLoadout",
                        "mCannons": [{"template": c["name"]} for c in cannons if c["name"] != "Cannon_01"]}],
        "children": [body],
    }


def write(name, document):
    path = os.path.join(TEMPLATES, name)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1, ensure_ascii=False)
        out.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    with open(os.path.join(TEMPLATES, "battle_rig.json"), encoding="utf-8") as f:
        rig = json.load(f)
    point = launch_point(rig)
    marker = copy.deepcopy(rig["templates"]["ArcMarker"])
    marker["name"] = "CannonArcMarker"
    models = {"CannonArcMarker": marker}
    for c in CANNONS[1:]:
        models[c["name"]] = model(c, point)
    write("cannons.json", {"include": ["templates/projectiles.json"], "templates": models})
    write("cannon_panel.json", {"include": ["templates/cannons.json"],
                                "templates": {"CannonCollection": panel(CANNONS)}})


if __name__ == "__main__":
    main()
