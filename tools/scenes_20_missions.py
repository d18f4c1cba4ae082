"""The parking road's menu scenes: per vehicle type, the level list and the vehicle choice.

Each scene "CarMissions", "BusMissions", "TruckMissions" holds MainUtility (the first start's
defaults), a LevelSelect list of the type's levels, the day/night buttons, and the CarSelect screen
showing the type's vehicles (parking_fleet.FLEET) on a turntable, with a colour palette.
"""
import copy
import json
import os

from make_levels import HERE, balance_badge, call, obj, part_lists, rect, template_geometry, text, vehicle_template
from parking_fleet import DAY_SCENE, FLEET, LEVELS_PER_TYPE, MENU_SCENE, NIGHT_SCENE, PALETTE, VEHICLE_TYPES

BLUE, GREEN, GREY, ORANGE = [0.16, 0.45, 0.85, 1], [0.15, 0.7, 0.3, 1], [0.35, 0.35, 0.4, 1], [0.9, 0.6, 0.1, 1]


def ui_button(name, label, calls, pos=(0, 0), size=(220, 64), color=BLUE, anchor=(0.5, 0.5), font=24, active=True,
              extra=()):
    o = obj(name, [rect(anchor, pos, size), {"type": "Image", "color": list(color), "sprite": "button"},
                   {"type": "Button", "on_click": calls}] + list(extra),
            [text("Label", label, size=size, font=font)])
    if not active:
        o["active"] = False
    return o


def panel(name, children, pos=(0, 0), size=(400, 200), color=(0.05, 0.08, 0.14, 0.88), active=True, anchor=(0.5, 0.5),
          extra=()):
    o = obj(name, [rect(anchor, pos, size), {"type": "Image", "color": list(color), "sprite": "panel"}] + list(extra),
            children)
    if not active:
        o["active"] = False
    return o


def showroom_model(index):
    """Showroom vehicle index of the main menu, as drawn there: body, wheels and tuning parts."""
    with open(os.path.join(HERE, "..", "assets", "scenes", "main_menu.json"), encoding="utf-8") as f:
        menu = json.load(f)
    root = next(o for o in menu["objects"] if o["name"] == "VehicleRoot")
    model = copy.deepcopy(next(c for c in root["children"] if c["name"] == f"Vehicle{index + 1}"))
    model["children"] = [c for c in model["children"] if c["name"] in ("Body", "Wheels", "Parts")]
    return model


def display_template(vtype, n, vehicle):
    """Vehicle n of a type on the turntable: the showroom model it is built from, stretched as the
    level's; tagged "Player", which browsing replaces."""
    model = showroom_model(vehicle["base"])
    model.pop("active", None)
    model["name"] = f"{VEHICLE_TYPES[vtype]}Model{n}"
    model["tag"] = "Player"
    model["scale"] = vehicle["scale"]
    # Each model on display wears a random set of the tuning shop's parts, drawn anew at every showing.
    model["components"] = [{"type": "RandomTuning", "CarNumber": vehicle["base"],
                            "TuningCar": part_lists("", template_geometry(vehicle_template(vehicle["base"])))}]
    return model


def level_list(vtype):
    word = VEHICLE_TYPES[vtype].upper()
    base = "Canvas/LevelSelect"
    levels = []
    spacing = 210
    for i in range(LEVELS_PER_TYPE):
        x = (i - (LEVELS_PER_TYPE - 1) / 2) * spacing
        levels.append(obj(f"Level{i + 1}", [
            rect(pos=(x, 40), size=(190, 170)), {"type": "Image", "color": [1, 1, 1, 1], "sprite": "panel"},
            {"type": "Button", "on_click": [call(base, "LoadLevel", i)]}], [
            obj("Plate", [rect(size=(174, 154)), {"type": "Image", "color": [0.08, 0.12, 0.2, 1], "sprite": "panel"}]),
            text("Number", str(i + 1), pos=(0, 35), size=(190, 60), font=44),
            text("BestLabel", "BEST", pos=(0, -15), size=(190, 24), font=16, color=(0.7, 0.8, 0.95, 1)),
            text("BestTime", "00:00", pos=(0, -45), size=(190, 34), font=24, color=(1, 0.85, 0.3, 1)),
            obj("Lock", [rect(size=(174, 154)), {"type": "Image", "color": [0.02, 0.03, 0.06, 0.93], "sprite": "panel"}], [
                obj("Icon", [rect(pos=(0, 10), size=(56, 56)), {"type": "Image", "color": [1, 1, 1, 1], "sprite": "lock"}]),
                text("Text", "LOCKED", pos=(0, -45), size=(174, 30), font=18)]),
        ]))
    return obj("LevelSelect", [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "LevelSelect", "Locks": [f"{base}/Levels/Level{i + 1}/Lock" for i in range(LEVELS_PER_TYPE)],
         "LevelSelectMenu": base, "CarSelectMenu": "Canvas/CarSelect", "nightMode": f"{base}/TimeOfDay/Night",
         "bestTime": [f"{base}/Levels/Level{i + 1}/BestTime" for i in range(LEVELS_PER_TYPE)], "vehicleType": vtype}], [
        text("Title", f"{word} PARKING", anchor=(0.5, 1), pos=(0, -70), size=(560, 80), font=52),
        text("Hint", "CHOOSE A LEVEL", anchor=(0.5, 1), pos=(0, -130), size=(700, 40), font=22,
             color=(0.8, 0.85, 0.95, 1)),
        obj("Levels", [rect(size=(1100, 240))], levels),
        panel("TimeOfDay", [
            text("Label", "TIME OF DAY", pos=(-300, 0), size=(200, 60), font=22),
            obj("Night", [rect(pos=(-80, 0), size=(200, 56)), {"type": "Image", "color": [0.2, 0.2, 0.25, 1], "sprite": "toggle"},
                          {"type": "Toggle", "is_on": False, "on_value_changed": [call(base, "SetNightMode")]}], [
                obj("Checkmark", [rect(pos=(-72, 0), size=(36, 36)), {"type": "Image", "color": [0.3, 0.9, 0.4, 1], "sprite": "checkmark"}]),
                text("Label", "NIGHT", pos=(25, 0), size=(130, 56), font=22)]),
            ui_button("SunDay", "SUN ON", [call("SunMode", "setDayMode")], pos=(130, 0), size=(180, 56), color=ORANGE, font=20),
            ui_button("SunNight", "SUN OFF", [call("SunMode", "setNightMode")], pos=(320, 0), size=(180, 56), color=GREY, font=20),
        ], pos=(0, -150), size=(860, 80)),
        ui_button("Back", "MENU", [call("Utility", "LoadLevel", "MainMenu")], anchor=(0, 1), pos=(130, -70),
                  size=(180, 60), color=GREY),
    ])


def vehicle_choice(vtype):
    base = "Canvas/CarSelect"
    word = VEHICLE_TYPES[vtype].upper()
    swatches = [obj(f"Color{k}", [rect(pos=(-190 + 68 * k, 0), size=(56, 56)), {"type": "Image", "color": c, "sprite": "circle"},
                                  {"type": "Button", "on_click": [call(f"{base}/Palette", "SetColor", k)]}])
                for k, c in enumerate(PALETTE)]
    return obj("CarSelect", [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "CarSelect", "cars": [f"{VEHICLE_TYPES[vtype]}Model{n}" for n in range(len(FLEET[vtype]))],
         "point": "Stand/Point", "Values": [v["price"] for v in FLEET[vtype]], "Lock": f"{base}/Lock", "Buy": f"{base}/Buy",
         "Shop": f"{base}/Shop", "TotalScore": f"{base}/Coins/Value", "CarValue": f"{base}/Price/Value",
         "Loading": "Canvas/Loading", "LevelNameDay": DAY_SCENE[vtype], "LevelNameNight": NIGHT_SCENE[vtype],
         "vType": vtype}], [
        # Below the BACK and COINS row: on a 4:3 screen the row leaves no room for it between them.
        text("Title", f"CHOOSE YOUR {word}", anchor=(0.5, 1), pos=(0, -150), size=(600, 60), font=40),
        panel("Coins", [balance_badge("Coins", pos=(-60, 0), size=(104, 34), font=17),
                        text("Value", "0", pos=(50, 0), size=(120, 50), font=30, color=(1, 0.85, 0.3, 1))],
              anchor=(1, 1), pos=(-150, -70), size=(240, 60)),
        ui_button("Prev", "<", [call(base, "PrevCar")], anchor=(0, 0.5), pos=(90, 20), size=(100, 120), font=56),
        ui_button("Next", ">", [call(base, "NextCar")], anchor=(1, 0.5), pos=(-90, 20), size=(100, 120), font=56),
        panel("Price", [text("Label", "PRICE", pos=(-70, 0), size=(120, 50), font=20, color=(0.8, 0.85, 0.95, 1)),
                        text("Value", "0", pos=(50, 0), size=(120, 50), font=30, color=(1, 0.85, 0.3, 1))],
              anchor=(0.5, 0), pos=(0, 250), size=(260, 56)),
        obj("Lock", [rect(anchor=(0.5, 0), pos=(-190, 250), size=(56, 56)), {"type": "Image", "color": [1, 1, 1, 1], "sprite": "lock"}]),
        panel("Palette", [text("Label", "COLOUR", pos=(-290, 0), size=(110, 50), font=18)] + swatches,
              anchor=(0.5, 0), pos=(0, 180), size=(700, 64),
              extra=[{"type": "ColorPicker", "Colors": PALETTE, "vehicleType": vtype}]),
        ui_button("Buy", "BUY", [call(base, "BuyCar")], anchor=(0.5, 0), pos=(-130, 95), size=(220, 70), color=ORANGE),
        ui_button("Select", "START", [call(base, "SelectCar")], anchor=(0.5, 0), pos=(130, 95), size=(220, 70), color=GREEN),
        ui_button("Back", "BACK", [{"target": base, "op": "SetActive", "arg": False},
                                   {"target": "Canvas/LevelSelect", "op": "SetActive", "arg": True}],
                  anchor=(0, 1), pos=(130, -70), size=(180, 60), color=GREY),
        panel("Shop", [text("Message", "NOT ENOUGH COINS", pos=(0, 40), size=(500, 60), font=30),
                       text("Hint", "FINISH PARKING LEVELS TO EARN COINS", pos=(0, -5), size=(560, 40), font=18,
                            color=(0.8, 0.85, 0.95, 1)),
                       ui_button("Close", "OK", [{"target": f"{base}/Shop", "op": "SetActive", "arg": False}], pos=(0, -70),
                                 size=(180, 60))],
              size=(600, 240), color=(0.1, 0.05, 0.05, 0.95), active=False),
    ], active=False)


def loading_panel():
    return obj("Loading", [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "Image", "color": [0.03, 0.05, 0.1, 0.96]},
        {"type": "Loading", "LoadingBar": "Canvas/Loading/Bar", "LoadingPanel": "Canvas/Loading", "katsayi": 40}], [
        text("Label", "LOADING...", pos=(0, 60), size=(500, 70), font=40),
        obj("BarBack", [rect(pos=(0, -20), size=(604, 34)), {"type": "Image", "color": [0.15, 0.15, 0.2, 1], "sprite": "bar"}]),
        obj("Bar", [rect(pos=(0, -20), size=(600, 30)), {"type": "Image", "color": [0.95, 0.55, 0.1, 1], "fill_amount": 0.0,
                                                           "sprite": "bar"}]),
    ], active=False)


def missions_scene(vtype):
    templates = [display_template(vtype, n, v) for n, v in enumerate(FLEET[vtype])]
    return {"objects": [
        obj("Main Camera", [{"type": "Camera", "field_of_view": 50, "near_clip": 0.3, "far_clip": 300,
                             "background": [0.55, 0.7, 0.85, 1]}], tag="MainCamera",
            position=[0, 7.0 if vtype else 3.6, -15 if vtype else -7.6], rotation=[26, 0, 0]),
        obj("Directional Light", [{"type": "Light", "light_type": 0, "color": [1, 0.96, 0.9, 1], "intensity": 1.1, "shadows": True}],
            rotation=[50, -30, 0]),
        obj("Floor", [{"type": "MeshRenderer", "mesh": 0, "material": "Asphalt"}], position=[0, -0.6, 0], scale=[80, 1, 80]),
        obj("Stand", [{"type": "Turntable", "degreesPerSecond": 20}], [
            obj("Disc", [{"type": "MeshRenderer", "mesh": 1, "material": "Turntable"}], position=[0, -0.05, 0],
                scale=[14 if vtype else 7, 0.1, 14 if vtype else 7]),
            obj("Point", position=[0, 0.0, 0])], position=[0, 0, 0]),
        obj("Utility", [{"type": "MainUtility", "Loading": "Canvas/Loading", "startingScore": 0, "xx": 1280, "yy": 720}]),
        obj("SunMode", [{"type": "SetSunMode"}]),
        obj("Canvas", [{"type": "Canvas"}, stretch_rect()], [level_list(vtype), vehicle_choice(vtype), loading_panel()]),
    ], "templates": templates}


def stretch_rect():
    return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}


SCENES = [(MENU_SCENE[t], f"{VEHICLE_TYPES[t].lower()}_missions.json", (lambda t=t: missions_scene(t))) for t in range(3)]
