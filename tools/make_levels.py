#!/usr/bin/env python3
"""Writes the mission level scenes (day 1-10, night 11-20) and the build list.

The files it writes are what the game loads; run it again after changing the layout here:
    python3 tools/make_levels.py
With --out DIR it writes the same files into DIR instead (a test compares them with the committed ones).
"""
import importlib
import json
import math
import os
import re
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_world  # noqa: E402  (the town round each level's road)
import level_extras  # noqa: E402
import on_foot  # noqa: E402
# The scene modules take these from here as well as from scene_parts.
from scene_parts import (  # noqa: E402, F401
    BALANCES, BANNER_EDGE, PALETTE, RIGHT_ANCHOR, RIGHT_COLUMN, balance_badge, button, call, held_button, obj, rect, stretch, text)
import vehicle_models  # noqa: E402  (the vehicles the levels spawn)

# The scene modules (scenes_NN_*.py) import this one for its level pieces; run as a script it must
# not load twice.
sys.modules.setdefault("make_levels", sys.modules[__name__])

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "assets", "scenes")
VEHICLE_TEMPLATES = os.path.join(HERE, "..", "assets", "templates", "vehicles")
TRAILER_TEMPLATES = os.path.join(HERE, "..", "assets", "templates", "trailers")

DAY_LEVELS = 10
NIGHT_LEVELS = 10

# Levels whose driver can get out and walk (tools/on_foot.py).
ON_FOOT_LEVELS = {1}

# The family each level number is laid out for: bus levels have stops, truck and bus levels the
# heavy chase camera.
LEVEL_KINDS = {1: "bus", 2: "truck", 3: "car", 4: "bus", 5: "truck", 6: "car", 7: "bus", 8: "truck", 9: "car", 10: "bus"}
ALL_LAYERS = 0xFFFFFFFF
TRAILER_LAYER = 8  # the layer of assets/templates/trailers
CAMERA_PRESETS = {
    "heavy": {"TPSDistance": 10, "TPSHeight": 6, "useFixedFieldOfView": True, "orbitDragDivisor": 3500},
    "light": {"TPSDistance": 6, "TPSHeight": 2, "useFixedFieldOfView": False, "orbitDragDivisor": 250},
}
# Where each preset's rig stands in the levels: far and high enough that a bus, or a truck with its
# trailer, fills about a third of the screen's height, aimed ahead of the vehicle so the road in
# front and the horizon stay in view (the top of the picture, where the banner sits, is sky). Any
# owned vehicle can be driven in any level, so the car levels' rig stands far enough back for the
# bus too (about half the height; a car about a fifth).
CAMERA_FRAMING = {
    "heavy": {"TPSDistance": 22, "TPSHeight": 6.5, "TPSOffset": [0, 1.5, 14], "TPSPitchAngle": 0},
    "light": {"TPSDistance": 14, "TPSHeight": 4.2, "TPSOffset": [0, 1.0, 12], "TPSPitchAngle": 0},
}


def passenger_ui():
    return obj("PassengerUI", [stretch(), {"type": "PassangersUI",
        "gameMoneyText": "Canvas/PassengerUI/Money", "insedePassengers": "Canvas/PassengerUI/OnBoard",
        "stopEnterBusST": "Canvas/PassengerUI/StopAlert", "allertTextGameObject": "Canvas/PassengerUI/BoardAlert",
        "gettingPass": "Canvas/PassengerUI/BoardAlert/GotOn", "leavePass": "Canvas/PassengerUI/BoardAlert/GotOff"}], [
        # Top right, beside the objective, as the fuel gauge and the timer stand top left.
        balance_badge("GameScore", anchor=(1, BANNER_EDGE), pos=(-131, -22), size=(86, 28), font=12),
        text("Money", "0", anchor=(1, BANNER_EDGE), pos=(-48, -22), size=(76, 28), font=18),
        text("OnBoardLabel", "ON BOARD", anchor=(1, BANNER_EDGE), pos=(-131, -50), size=(86, 28), font=15),
        text("OnBoard", "0", anchor=(1, BANNER_EDGE), pos=(-48, -50), size=(76, 28), font=18),
        # The alerts stand in the middle, one under the other below the objective (a stop's alert
        # and the boarding count can show together), above the road ahead of the vehicle.
        obj("StopAlert", [rect((0.5, BANNER_EDGE), (0, -90), (440, 44)), {"type": "Image", "color": [0.1, 0.3, 0.6, 0.85], "sprite": "panel"}],
            [text("Label", "BUS STOP: OPEN THE DOOR", size=(440, 44), font=22)], active=False),
        obj("BoardAlert", [rect((0.5, BANNER_EDGE), (0, -158), (440, 80)), {"type": "Image", "color": [0.1, 0.5, 0.2, 0.85], "sprite": "panel"}], [
            text("GotOnLabel", "GOT ON", pos=(-110, 22), size=(200, 28), font=18),
            text("GotOn", "0", pos=(-110, -12), size=(200, 44)),
            text("GotOffLabel", "GOT OFF", pos=(110, 22), size=(200, 28), font=18),
            text("GotOff", "0", pos=(110, -12), size=(200, 44)),
        ], active=False),
    ])


def dashboard():
    """Speedometer, gear and engine speed, at the bottom in the middle, between the left-hand
    steering controls and the pedals (at 4:3 they leave 54 % of the width between them)."""
    return [obj("Dashboard", [rect((0.5, 0), (0, 10), (260, 120), pivot=(0.5, 0)),
                              {"type": "Image", "color": list(PALETTE["readout"]), "sprite": "panel"}], [
        text("Speed", "0", pos=(-45, 18), size=(140, 64), font=48),
        text("Unit", "km/h", pos=(40, 6), size=(70, 30), font=18, color=(0.8, 0.8, 0.8, 1)),
        text("GearLabel", "GEAR", pos=(95, 36), size=(60, 24), font=14, color=(0.8, 0.8, 0.8, 1)),
        text("Gear", "1", pos=(95, 8), size=(60, 40), font=32, color=(1, 0.85, 0.3, 1)),
        obj("RpmBack", [rect(pos=(0, -38), size=(236, 18)), {"type": "Image", "color": [0.2, 0.2, 0.22, 1]}]),
        obj("RpmBar", [rect(pos=(0, -38), size=(232, 14)), {"type": "Image", "color": [0.95, 0.35, 0.15, 1]}]),
        text("Rpm", "0 rpm", pos=(0, -38), size=(232, 18), font=14),
    ])]


def objective_panel():
    """What to do now, and an arrow with the distance to where it is done, below the banner."""
    return obj("Objective", [rect((0.5, BANNER_EDGE), (0, -36), (440, 56)), {"type": "Image", "color": list(PALETTE["readout"]), "sprite": "panel"}], [
        obj("Arrow", [rect(pos=(-195, 0), size=(40, 40)), {"type": "Image", "color": [1, 0.85, 0.2, 1], "sprite": "arrow0"}]),
        text("Text", "", pos=(-10, 0), size=(320, 56), font=20),
        text("Distance", "", pos=(180, 0), size=(70, 56), font=20, color=(1, 0.85, 0.3, 1)),
    ])


def hud(bus, walk=False, par=None):
    """The level HUD; with par (seconds), a mission level's record keeper: its best time and stars."""
    canvas = "Canvas"
    hud_call = lambda op: [call(canvas, op)]
    # The right-hand column over the pedals, from the bottom: door, horn, (walk), camera and pause,
    # (the level 1 pause menu's coins), each a thumb high, the top one clear of the banner row;
    # without the walk, camera and pause take its place.
    views = RIGHT_COLUMN[3] if walk else RIGHT_COLUMN[2]
    control = obj("ControlPanel", [stretch()], [
        button("PauseButton", "", hud_call("StopButton"), anchor=RIGHT_ANCHOR, pos=(-52, views), size=(64, 64), icon="icon_pause"),
        # Cycles the chase camera's views (chase, near chase, bonnet, top).
        button("CameraButton", "", [call("TruckCam", "NextView")], anchor=RIGHT_ANCHOR, pos=(-118, views), size=(64, 64),
               icon="icon_camera"),
        held_button("HornButton", "HORN", hud_call("Horn"), hud_call("StopHorn"), anchor=RIGHT_ANCHOR, pos=(-85, RIGHT_COLUMN[1]),
                    size=(130, 64), icon="icon_horn"),
        # The HUD tints the door icon red while the door is open and white while it is shut.
        button("DoorButton", "DOOR", hud_call("OpenKapi"), anchor=RIGHT_ANCHOR, pos=(-85, RIGHT_COLUMN[0]), size=(130, 64),
               color=(1, 1, 1, 1), label_color=(0.1, 0.1, 0.1, 1), icon="icon_door"),
        obj("FuelBack", [rect((0, BANNER_EDGE), (85, -21), (150, 26)), {"type": "Image", "color": [0.05, 0.05, 0.05, 0.6]}]),
        # The HUD fills it by the tank over a full 50 litres.
        obj("FuelBar", [rect((0, BANNER_EDGE), (85, -21), (146, 22)), {"type": "Image", "color": [0.9, 0.7, 0.1, 1]}]),
        text("FuelLabel", "FUEL", anchor=(0, BANNER_EDGE), pos=(85, -21), size=(146, 22), font=15, color=(0.1, 0.1, 0.1, 1)),
        # How long this drive has taken, under the fuel gauge.
        obj("Timer", [rect((0, BANNER_EDGE), (85, -50), (150, 28)), {"type": "Text", "text": "00:00:00", "font_size": 20,
                                                                       "color": [1, 1, 1, 1]},
                      {"type": "Timer", "timerLabel": "Canvas/ControlPanel/Timer"}]),
    ] + dashboard())
    fuel_panel = obj("FuelPanel", [rect(size=(560, 360)), {"type": "Image", "color": list(PALETTE["dialog"]), "sprite": "box"}], [
        text("Title", "FUEL", pos=(0, 140)),
        obj("Slider", [rect(pos=(0, 50), size=(440, 40)),
                       {"type": "Slider", "min_value": 0, "max_value": 50, "value": 0}]),
        text("Liters", "0 lt", pos=(-120, -20), size=(200, 50)),
        text("Price", "0 $", pos=(120, -20), size=(200, 50)),
        balance_badge("GameScore", pos=(120, -58), size=(130, 28), font=15),
        button("Buy", "BUY", hud_call("buyFuelButton"), pos=(-110, -120)),
        button("Close", "CLOSE", hud_call("FuelPanelKapat"), pos=(110, -120), color=PALETTE["neutral"]),
        obj("NotEnoughMoney", [rect(pos=(0, -170), size=(400, 40)), {"type": "Text", "text": "NOT ENOUGH MONEY"}],
            active=False),
    ], active=False)
    stop_panel = obj("StopPanel", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.7]}], [
        text("Title", "PAUSED", pos=(0, 160), font=40),
        button("Resume", "RESUME", hud_call("ResumeButton"), pos=(0, 60)),
        button("Restart", "RESTART", hud_call("Restart"), pos=(0, -20)),
        button("Menu", "MENU", hud_call("MainMenu"), pos=(0, -100)),
    ], active=False)
    finish_panel = obj("FinishPanel", [stretch(), {"type": "Image", "color": [0, 0.15, 0.05, 0.94]}], [
        text("Title", "PARKED!", pos=(0, 200), font=44),
        # TimePrice shows the fuel money spent, NoDamagePrice the level bonus.
        text("FuelMoneyLabel", "FUEL BOUGHT", pos=(-130, 120), size=(260, 50)),
        text("TimePrice", "-0", pos=(130, 120), size=(200, 50)),
        text("LevelBonusLabel", "LEVEL BONUS", pos=(-130, 70), size=(260, 50)),
        text("NoDamagePrice", "+0", pos=(130, 70), size=(200, 50)),
        text("TotalLabel", "TOTAL", pos=(-130, 10), size=(260, 50), font=32),
        text("ToplamDolar", "+0", pos=(130, 10), size=(200, 50), font=32),
        balance_badge("GameScore", pos=(130, -36), size=(130, 28), font=15),
        text("Record", "", pos=(0, -60), size=(440, 40), font=24, color=(1, 0.85, 0.3, 1)),
        button("Next", "NEXT", hud_call("NextOpen"), pos=(-200, -140)),
        button("Restart", "RESTART", hud_call("Restart"), pos=(0, -140)),
        button("Menu", "MENU", hud_call("MainMenu"), pos=(200, -140)),
    ], active=False)
    game_over = obj("GameOverPanel", [stretch(), {"type": "Image", "color": [0.25, 0, 0, 0.85]}], [
        text("Title", "GAME OVER", pos=(0, 120), font=44),
        button("Restart", "RESTART", hud_call("Restart"), pos=(-110, -40)),
        button("Menu", "MENU", hud_call("MainMenu"), pos=(110, -40)),
    ], active=False)
    # An empty tank is no dead end: fuel bought here with "GameScore", a full tank for a video when
    # one is ready (the level's OdulluFuelADS on AdsManager), or a retry or the menu. The HUD shows it
    # while the engine is stopped for lack of fuel and the fuel panel is not open over it.
    out_of_fuel = obj("OutOfFuel", [stretch(), {"type": "Image", "color": [0.25, 0.02, 0.02, 0.85]}], [
        text("Label", "OUT OF FUEL: THE ENGINE HAS STOPPED", pos=(0, 130), size=(560, 56), font=28),
        button("BuyFuel", "BUY FUEL", hud_call("FuelPanelAc"), pos=(-110, 30), size=(200, 64), color=PALETTE["fuel"]),
        button("Video", "FUEL VIDEO", [call("AdsManager", "ShowAd")], pos=(110, 30), size=(200, 64), color=PALETTE["go"]),
        button("Retry", "RETRY", hud_call("Restart"), pos=(-110, -60), size=(200, 64), color=PALETTE["neutral"]),
        button("Menu", "MENU", hud_call("MainMenu"), pos=(110, -60), size=(200, 64), color=PALETTE["neutral"]),
    ], active=False)
    children = [
        control,
        # Side by side over the dashboard.
        button("ParkButton", "PARK", hud_call("FillFinishValues"), anchor=(0.5, 0), pos=(-85, 173), size=(150, 70),
               color=PALETTE["go"], active=False),
        button("FuelButton", "FUEL", hud_call("FuelPanelAc"), anchor=(0.5, 0), pos=(85, 173), size=(150, 70),
               color=PALETTE["fuel"], active=False),
        # The messages of the middle, from the bottom: out of fuel, a notice, then the bus's alerts.
        out_of_fuel,
        objective_panel(),
        obj("Notice", [rect(pos=(0, 20), size=(440, 44)), {"type": "Image", "color": [0.05, 0.05, 0.05, 0.75], "sprite": "panel"}],
            [text("Text", "", size=(440, 44), font=20, color=(1, 0.85, 0.3, 1))], active=False),
        fuel_panel, stop_panel, finish_panel, game_over,
    ]
    if bus:
        children.insert(1, passenger_ui())
    components = [
        {"type": "Canvas"},
        {"type": "CanvasControl",
         "aiControl": "AIControl", "closeAU": "Canvas",
         "TimePrice": "Canvas/FinishPanel/TimePrice", "NoDamagePrice": "Canvas/FinishPanel/NoDamagePrice",
         "ToplamDolar": "Canvas/FinishPanel/ToplamDolar", "ParkButton": "Canvas/ParkButton",
         "ControlPanel": "Canvas/ControlPanel", "StopPanel": "Canvas/StopPanel",
         "FinishPanel": "Canvas/FinishPanel", "GameOverPanel": "Canvas/GameOverPanel",
         "hornSound": ["horn_0", "horn_1", "horn_2", "horn_3"],
         "adsManager": "AdsManager", "kapiImage": "Canvas/ControlPanel/DoorButton",
         "fuelBarImage": "Canvas/ControlPanel/FuelBar", "FuelPanel": "Canvas/FuelPanel",
         "outofFuel": "Canvas/OutOfFuel",
         "fuelLiters": "Canvas/FuelPanel/Liters", "fuelFiyat": "Canvas/FuelPanel/Price",
         "fuelCountSlider": "Canvas/FuelPanel/Slider", "fuelButton": "Canvas/FuelButton",
         "notEnoughMoney": "Canvas/FuelPanel/NotEnoughMoney"},
        {"type": "ClsoeStopAudio"},
        {"type": "DrivingHud", "hud": "Canvas",
         "speedText": "Canvas/ControlPanel/Dashboard/Speed", "rpmText": "Canvas/ControlPanel/Dashboard/Rpm",
         "rpmBar": "Canvas/ControlPanel/Dashboard/RpmBar", "gearText": "Canvas/ControlPanel/Dashboard/Gear",
         "objectivePanel": "Canvas/Objective", "objectiveText": "Canvas/Objective/Text",
         "routeArrow": "Canvas/Objective/Arrow", "distanceText": "Canvas/Objective/Distance",
         "noticePanel": "Canvas/Notice", "noticeText": "Canvas/Notice/Text"},
    ]
    if par:
        components.append({"type": "LevelRecord", "ParTime": par, "FinishPanel": "Canvas/FinishPanel",
                           "RecordText": "Canvas/FinishPanel/Record"})
    return obj("Canvas", components, children)


def box(name, pos, size, material, collider=True, tag=None, mesh=0, **keys):
    comps = [{"type": "MeshRenderer", "mesh": mesh, "material": material}]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    o = obj(name, comps, position=list(pos), scale=list(size), **keys)
    if tag:
        o["tag"] = tag
    return o


def vehicle_template(index):
    """Vehicle n of the showroom: a dynamic body with its park and body sensors clear of it."""
    if 0 <= index < 4:
        return vehicle_models.template(index)
    length = [11.0, 8.0, 4.4, 4.2][index]
    height = [3.0, 3.0, 1.5, 1.3][index]
    paint = ["BusPaint", "TruckPaint", "CarPaint", "SportsPaint"][index]
    return obj(f"Vehicle{index + 1}", [
        {"type": "Rigidbody", "mass": [9000, 12000, 1300, 1100][index]},
        {"type": "BoxCollider", "size": [2.4, height, length]},
        {"type": "PlayerVehicle"},
        {"type": "Animator", "bools": [{"name": "openKapi", "value": False}]},
        {"type": "OpenKapı", "kapıAnimator": "", "source": "DoorBeep", "beepsound": "door_beep"},
    ], [
        obj("Shell", [{"type": "MeshRenderer", "mesh": 0, "material": paint}],
            scale=[2.4, height, length]),
        obj("DoorBeep", [{"type": "AudioSource", "clip": "door_beep"}]),
        obj("Body", [{"type": "Rigidbody", "is_kinematic": True},
                     {"type": "BoxCollider", "size": [2.2, 0.4, length - 0.4]},
                     {"type": "RedLightCeza"}],
            tag="Body", position=[0, height / 2 + 0.4, 0]),
        obj("ParkSensor", [{"type": "Rigidbody", "is_kinematic": True}, {"type": "BoxCollider", "size": [1, 0.3, 1]}],
            tag="park", position=[0, height / 2 + 1.0, 0]),
    ] + [obj(f"Wheel{i}", [{"type": "MeshRenderer", "mesh": 4, "material": "Tyre"}],
             position=[x, 0.45 - height / 2, z], scale=[0.4, 0.9, 0.9])
         for i, (x, z) in enumerate([(-1.2, length / 2 - 1.2), (1.2, length / 2 - 1.2),
                                     (-1.2, -length / 2 + 1.2), (1.2, -length / 2 + 1.2)])],
        tag="Vehicle")


# Tuning parts: part i of a category is the same part on a showroom model and on the level
# template of that vehicle, placed on each model's own body and wheels. Part 0 of each list is
# the one fitted before anything is bought. Prices are what the menu's shop asks.
PART_CATEGORIES = [
    # (folder, shop list, record field, prices)
    ("FrontBumper", "FrontBumpers", "FrontBumper", [0, 1500, 3000]),
    ("RearBumper", "RearBumpers", "RearBumper", [0, 1200]),
    ("SideSkirt", "SideSkirts", "SideSkirt", [0, 1000]),
    ("Hood", "Hoods", "Hood", [0, 2000]),
    ("Roof", "Roofs", "Roof", [0, 1500, 2500]),
    ("Spoiler", "spoilers", "Spoiler", [0, 1800, 3500]),
]
WHEEL_PRICES = [0, 2500]


def part_box(name, pos, size, material, active):
    o = obj(name, [{"type": "MeshRenderer", "mesh": 0, "material": material}], position=list(pos), scale=list(size))
    if not active:
        o["active"] = False
    return o


def pair(name, active, left, right):
    """One part made of a left and a right piece."""
    o = obj(name, children=[left, right])
    if not active:
        o["active"] = False
    return o


def wing(name, cx, w, boot, z):
    """A wing on two posts standing on the boot lid."""
    r = lambda v: round(v, 3)
    o = obj(name, children=[
        part_box("Wing", (cx, r(boot + 0.4), r(z)), (r(w * 1.0), 0.1, 0.6), "PartSpoilerWing", True),
        part_box("PostL", (r(cx - w * 0.3), r(boot + 0.175), r(z)), (0.07, 0.35, 0.15), "PartSpoilerWing", True),
        part_box("PostR", (r(cx + w * 0.3), r(boot + 0.175), r(z)), (0.07, 0.35, 0.15), "PartSpoilerWing", True),
    ])
    o["active"] = False
    return o


def part_objects(geom):
    """The Parts tree for a model: geom has the body box, the visible pieces of its body and the
    wheel centres. Bonnet, roof and boot parts sit on the pieces under them, not on the box."""
    (cx, cy, cz), (w, h, l) = geom["body"]
    bottom, front, rear = cy - h / 2, cz + l / 2, cz - l / 2
    pieces = geom["pieces"] or [("Model", cx - w / 2, cx + w / 2, cy + h / 2, rear, front, bottom, "")]
    r = lambda v: round(v, 3)

    def top_at(z):
        return max((y1 for _, x0, x1, y1, z0, z1, _, _ in pieces if z0 <= z <= z1 and x0 <= cx <= x1),
                   default=cy + h / 2)

    # Racks and light bar stand on the roof: the piece so named, else the highest long one (a
    # roof unit on a bus is no roof).
    named = [p for p in pieces if p[0] == "Roof"]
    long_ones = [p for p in pieces if p[5] - p[4] >= 0.4 * l] or pieces
    _, rx0, rx1, roof, rz0, rz1, _, _ = named[0] if named else max(long_ones, key=lambda p: (round(p[3], 3), p[5] - p[4]))
    # ... on its longest stretch that nothing stands on.
    run, best = [], []
    for k in range(int((rz1 - rz0) / 0.05) + 1):
        z = rz0 + k * 0.05
        if top_at(z) <= roof + 1e-6:
            run.append(z)
        else:
            run = []
        if len(run) > len(best):
            best = list(run)
    rz0, rz1 = best[0], best[-1]
    rw, rl, rz = min(w * 0.7, (rx1 - rx0) * 0.9), min(l * 0.4, (rz1 - rz0) * 0.8), (rz0 + rz1) / 2
    # Bumpers stop under the lamps so they never hide them.
    def below_lamps(material):
        lamps = [p[6] for p in pieces if p[7] == material]
        return min([bottom + 0.4] + [y - 0.02 for y in lamps])
    front_top, rear_top = below_lamps("HeadLight"), below_lamps("TailLight")
    hood_z = front - l * 0.15
    hood = top_at(hood_z)
    boot_z = rear + 0.3
    boot = top_at(boot_z)
    folders = {
        "FrontBumper": [
            part_box("0", (cx, r((bottom + 0.05 + front_top) / 2), r(front + 0.12)), (w, r(front_top - bottom - 0.05), 0.25), "PartBumperPlain", True),
            part_box("1", (cx, r((bottom + front_top + 0.01) / 2), r(front + 0.22)), (r(w * 1.04), r(front_top + 0.01 - bottom), 0.45), "PartBumperSport", False),
            part_box("2", (cx, r(bottom + 0.55), r(front + 0.2)), (r(w * 0.9), 0.8, 0.3), "PartBullBar", False),
        ],
        "RearBumper": [
            part_box("0", (cx, r((bottom + 0.05 + rear_top) / 2), r(rear - 0.12)), (w, r(rear_top - bottom - 0.05), 0.25), "PartBumperPlain", True),
            part_box("1", (cx, r((bottom + rear_top) / 2), r(rear - 0.25)), (r(w * 1.04), r(rear_top - bottom), 0.5), "PartDiffuser", False),
        ],
        "SideSkirt": [pair(str(i), i == 0,
                           part_box("L", (r(cx - w / 2 - t / 2), r(bottom + hh / 2), cz), (t, hh, r(l * 0.6)), m, True),
                           part_box("R", (r(cx + w / 2 + t / 2), r(bottom + hh / 2), cz), (t, hh, r(l * 0.6)), m, True))
                      for i, (t, hh, m) in enumerate([(0.05, 0.15, "PartSkirtPlain"), (0.15, 0.3, "PartSkirtSport")])],
        "Hood": [
            part_box("0", (cx, r(hood + 0.02), r(hood_z)), (r(w * 0.8), 0.04, r(l * 0.25)), "PartHoodPlain", True),
            part_box("1", (cx, r(hood + 0.12), r(hood_z)), (r(w * 0.4), 0.25, r(l * 0.2)), "PartHoodScoop", False),
        ],
        "Roof": [
            part_box("0", (cx, r(roof + 0.02), r(rz)), (r(rw), 0.04, r(rl)), "PartRoofPlain", True),
            pair("1", False,
                 part_box("L", (r(cx - rw / 2), r(roof + 0.15), r(rz)), (0.08, 0.3, r(rl * 1.1)), "PartRoofRack", True),
                 part_box("R", (r(cx + rw / 2), r(roof + 0.15), r(rz)), (0.08, 0.3, r(rl * 1.1)), "PartRoofRack", True)),
            part_box("2", (cx, r(roof + 0.12), r(rz1 - 0.1)), (r(w * 0.8), 0.2, 0.2), "PartLightBar", False),
        ],
        "Spoiler": [
            part_box("0", (cx, r(boot + 0.03), r(rear + 0.1)), (r(w * 0.6), 0.06, 0.1), "PartSpoilerLip", True),
            part_box("1", (cx, r(boot + 0.06), r(boot_z)), (r(w * 0.9), 0.08, 0.4), "PartSpoilerDuck", False),
            wing("2", cx, w, boot, boot_z),
        ],
    }
    rims = [(0.42, 0.5, "PartRimSteel"), (0.44, 0.8, "PartRimChrome")]
    wheel_sets = []
    for i, (width, size, material) in enumerate(rims):
        pieces = []
        for slot, (x, y, z, s) in geom["wheels"].items():
            pieces.append(obj(slot, [{"type": "MeshRenderer", "mesh": 4, "material": material}],
                              position=[x, y, z], scale=[width, r(s * size), r(s * size)]))
        o = obj(str(i), children=pieces)
        if i != 0:
            o["active"] = False
        wheel_sets.append(o)
    children = [obj(folder, children=folders[folder]) for folder, _, _, _ in PART_CATEGORIES]
    children.append(obj("Wheels", children=wheel_sets))
    return obj("Parts", children=children)


WHEEL_FIELDS = {"FR": "WheelFR", "RR": "WheelRR", "FL": "WheelFL", "RL": "WheelRL",
                "L1": "ExtraWheelL1", "R1": "ExtraWheelR1", "L2": "ExtraWheelL2", "R2": "ExtraWheelR2"}


def part_lists(prefix, geom, car_name=None, shop=False):
    """TuningCar lists for the Parts tree under prefix; the shop's carry prices and its own
    names for the second extra axle."""
    lists = {"CarName": car_name or ""}
    for folder, shop_list, field, prices in PART_CATEGORIES:
        entries = []
        for i, price in enumerate(prices):
            e = {field: f"{prefix}Parts/{folder}/{i}"}
            if shop:
                e["Price"] = price
            entries.append(e)
        lists[shop_list] = entries
    sets = []
    for i, price in enumerate(WHEEL_PRICES):
        e = {}
        for slot in geom["wheels"]:
            name = WHEEL_FIELDS[slot]
            if shop and name.endswith("2"):
                name += "2"
            e[name] = f"{prefix}Parts/Wheels/{i}/{slot}"
        if shop:
            e["Price"] = price
        sets.append(e)
    lists["Wheels"] = sets
    return lists


def template_geometry(t):
    """Body box, visible body pieces and wheel centres of a level vehicle template."""
    kids = {c["name"]: c for c in t.get("children", [])}
    model = next(c for c in kids["Body"]["children"] if c["name"] == "Model")
    slots = {"FrontLeft": "FL", "FrontRight": "FR", "RearLeft": "RL", "RearRight": "RR",
             "MiddleLeft": "L1", "MiddleRight": "R1"}
    wheels = {}
    for wheel in kids["Wheels"]["children"]:
        x, y, z = wheel["position"]
        scale = next(c for c in wheel["children"] if c["name"] == "Model")["scale"][1]
        wheels[slots[wheel["name"]]] = (x, y, z, scale)
    return {"body": (tuple(model["position"]), tuple(model["scale"])), "wheels": wheels,
            "pieces": body_pieces(kids["Body"])}


def body_pieces(body):
    """(name, x0, x1, top, z0, z1, bottom, material) of each box drawn on the body; slanted glass
    is left out."""
    assert not any(body.get("position", [0, 0, 0])), "parts are placed in the body's own frame"
    pieces = []
    for c in body.get("children", []):
        drawn = [k for k in c.get("components", []) if k["type"] == "MeshRenderer" and k.get("enabled", True)]
        if not drawn or any(c.get("rotation", [0, 0, 0])):
            continue
        (x, y, z), (sx, sy, sz) = c.get("position", [0, 0, 0]), c.get("scale", [1, 1, 1])
        pieces.append((c["name"], x - sx / 2, x + sx / 2, y + sy / 2, z - sz / 2, z + sz / 2, y - sy / 2,
                       drawn[0].get("material", "")))
    return pieces


def with_tuning(template, index):
    """The fitted tuning parts show on the level vehicle: its Parts tree and a TuningLoader."""
    geom = template_geometry(template)
    template["children"] = [c for c in template.get("children", []) if c["name"] != "Parts"] + [part_objects(geom)]
    comps = [c for c in template["components"] if c["type"] != "TuningLoader"]
    comps.append({"type": "TuningLoader", "CarNumber": index, "TuningCar": part_lists("", geom)})
    template["components"] = comps
    return template


def truck_cam(preset, horizon):
    # A towed trailer stands on its own layer, which never blocks the view of the truck before it.
    camera = dict({"type": "TruckCam", "pivot": "TruckCam/Pivot", "occlusionLayerMask": ALL_LAYERS & ~(1 << TRAILER_LAYER)},
                  **CAMERA_PRESETS[preset])
    camera.update(CAMERA_FRAMING[preset])
    # The background is the sky's colour at the horizon, and the fog's.
    return obj("TruckCam", [camera, {"type": "ChaseViews", "rig": "TruckCam"}], [
        obj("Pivot", children=[level_extras.camera_effects(
            obj("Camera", [{"type": "Camera", "field_of_view": 60, "far_clip": 600, "sky": True, "background": horizon}],
                tag="MainCamera"))])], position=[0, 8, -12])


def skid_mark_templates():
    """What a sliding wheel leaves: a dark trail on the ground, and tyre smoke on the road."""
    def trail(name, material, width, lifetime):
        return obj(name, children=[obj("Trail", [{"type": "TrailRenderer", "width": width, "material": material,
                                                    "min_vertex_distance": 0.25, "max_points": 256,
                                                    "lifetime": lifetime}],
                                         position=[0, -0.45, 0])])
    return [trail("SkidMark", "SkidMark", 0.25, 20), trail("TyreSmoke", "TyreSmoke", 0.7, 1.2)]


def with_skid_marks(template):
    """Each wheel with a collider lays skid marks while it slides."""
    for group in template.get("children", []):
        if group["name"] != "Wheels":
            continue
        for wheel in group.get("children", []):
            if any(c["type"] == "WheelCollider" for c in wheel.get("components", [])):
                wheel["components"].append({"type": "SkidMarks", "CorrespondingCollider": f"Wheels/{wheel['name']}",
                                            "skidMarkPrefab": "SkidMark", "roadFX": "TyreSmoke"})
    return template


def with_passenger_sensor(template):
    """The bus boards passengers through its "Body" sensor."""
    for child in template.get("children", []):
        if child.get("tag") == "Body":
            comps = child.setdefault("components", [])
            if not any(c["type"] == "GetPassangers" for c in comps):
                comps.append({"type": "GetPassangers", "openKapı": ""})
    return template


def level_scene(build_index):
    night = build_index > DAY_LEVELS
    number = build_index - DAY_LEVELS if night else build_index
    kind = LEVEL_KINDS[number]
    rng = random.Random(build_index * 7919)
    # The road runs along z; each level puts its finish, gate and red light elsewhere on it.
    road_length = 160 + 20 * number
    finish_z = road_length - 30 - rng.randint(0, 20)
    finish_x = rng.choice([-4.0, 4.0])
    gate_z = rng.randint(40, 70)
    stop_z = rng.randint(80, int(finish_z) - 20)
    fuel_z = rng.randint(25, 35)
    start = [0.0, 2.0, 5.0]
    sky = level_world.sky(number, night)

    objects = [
        truck_cam("light" if kind == "car" else "heavy", sky["horizon"]),
        obj("Sun", [{"type": "Light", "light_type": 0, "color": sky["color"], "intensity": sky["intensity"], "shadows": True}],
            rotation=sky["rotation"]),
        box("Ground", [0, -0.5, road_length / 2 + 10], [700, 1, road_length + 700], "Grass"),
        "ROAD",
        obj("StartPoint", position=start),
        obj("AIControl", [
            {"type": "AIControl", "startPoint": "StartPoint",
             "CarsPrefabs": ["Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4"], "values": [0, 0, 0, 0, 0, 0, 0]},
            {"type": "AudioSource", "clip": "horn_0"},
        ], tag="AIControl"),
        obj("AdsManager", [
            {"type": "AdsGecis", "id_Android": "level-interstitial"},
            {"type": "BannerReklam", "idAndroid": "level-banner"},
            {"type": "AdsManager", "adsGecis": "AdsManager", "bannerReklam": "AdsManager"},
            {"type": "OdulluFuelADS", "id": "level-fuel-rewarded", "RewardedButton": "Canvas/OutOfFuel/Video"},
        ]),
        obj("FinishZone", [{"type": "BoxCollider", "is_trigger": True, "size": [7, 8, 12]},
                           {"type": "Finish", "ParkLight": "ParkLight"}],
            position=[finish_x, 3.0, finish_z], children=[
                obj("Marker", [{"type": "MeshRenderer", "mesh": 3, "material": "ParkLight"}],
                    position=[0, -2.95, 0], scale=[7, 1, 12])]),
        obj("Gate", [{"type": "BoxCollider", "is_trigger": True, "size": [14, 6, 4]},
                     {"type": "GateControl", "gate": "Gate/Arm"}],
            position=[0, 1.5, gate_z], children=[
                obj("Arm", [{"type": "MeshRenderer", "mesh": 0, "material": "GateArm"}],
                    position=[-6.5, 1.0, 0], children=[
                        obj("Bar", [{"type": "MeshRenderer", "mesh": 0, "material": "GateArm"}],
                            position=[6.5, 0, 0], scale=[13, 0.3, 0.3])])]),
        obj("RedLight", [{"type": "BoxCollider", "is_trigger": True, "size": [7, 4, 6]},
                         {"type": "TrafficLight", "red": True, "red_seconds": 6, "green_seconds": 6}],
            tag="Stop", position=[3.5, 1.5, stop_z], children=[
                obj("Lamp", [{"type": "MeshRenderer", "mesh": 2, "material": "RedLamp"},
                             {"type": "Light", "light_type": 1, "color": [1, 0.1, 0.1, 1], "intensity": 2, "range": 12}],
                    position=[4, 4, 3], scale=[0.6, 0.6, 0.6])]),
        obj("TrafficDetector", [{"type": "TraficDetect", "cube": "TrafficDetector/Cube"}],
            position=[0, 0, stop_z - 10], children=[
                obj("Cube", [{"type": "BoxCollider", "is_trigger": True, "size": [14, 4, 2]}], active=False)]),
        # Three stars for reaching the finish at about 18 km/h on the whole, stops included.
        hud(kind == "bus", walk=build_index in ON_FOOT_LEVELS, par=round(finish_z / 5.0 + (30 if kind == "bus" else 10))),
        # Crashes, scrapes and the door heard, sparks and dust seen; the town heard all along.
        obj("VehicleFeel", [{"type": "VehicleFeel", "crashSource": "VehicleFeel/CrashSound",
                             "scrapeSource": "VehicleFeel/ScrapeSound", "doorSource": "VehicleFeel/DoorSound"}], [
            obj("CrashSound", [{"type": "AudioSource", "clip": "crash"}]),
            obj("ScrapeSound", [{"type": "AudioSource", "clip": "scrape", "loop": True}]),
            obj("DoorSound", [{"type": "AudioSource", "clip": "bus_door"}]),
        ]),
        obj("CitySound", [{"type": "AudioSource", "clip": "city", "loop": True, "play_on_awake": True, "volume": 0.6}]),
        obj("FuelPoint", [{"type": "BoxCollider", "is_trigger": True, "size": [6, 5, 8]}, {"type": "BidonControl"}],
            position=[-4.0, 2.5, fuel_z], children=[
                obj("Pump", [{"type": "MeshRenderer", "mesh": 1, "material": "FuelPump"}],
                    position=[-2.5, 0, 0], scale=[0.8, 2.2, 0.8])]),
    ]
    bus_stops = []
    if kind == "bus":
        # Stops far enough apart that their 14 m zones never overlap: a bus stands in one at a time.
        first_stop = rng.choice(range(90, int(finish_z) - 30, 5))
        second_stop = rng.choice(range(first_stop + 20, int(finish_z) - 10, 5))
        bus_stops = [first_stop, second_stop]
        for k, z in enumerate(bus_stops):
            stop = f"BusStop{k + 1}"
            # The waiting people, as many figures as the largest group, facing the road; as many
            # as wait are shown, and they walk to the bus's door when it boards them.
            looks = random.Random(build_index * 101 + k)
            objects.append(obj(stop, [{"type": "BoxCollider", "is_trigger": True, "size": [6, 6, 14]},
                                      {"type": "LoadPessenger", "passengers": f"{stop}/Group", "gm": f"{stop}/Marker"},
                                      {"type": "PassengerFigures", "stop": stop, "group": f"{stop}/Group",
                                       "leaving": f"{stop}/Leaving"}],
                               tag="BusStop", position=[4.0, 3.0, z], children=[
                                   obj("Group", children=[
                                       obj(f"Person{p}", position=[3.4 + 0.4 * (p % 2), -2.86, -1 + 1.0 * p], rotation=[0, -90, 0],
                                           children=level_world.person_parts(looks.choice(level_world.SHIRTS),
                                                                             looks.choice(level_world.TROUSERS)))
                                       for p in range(6)]),
                                   # Those who get off here, hidden until they step out of the door.
                                   obj("Leaving", children=[
                                       obj(f"Person{p}", position=[0, -2.86, 0], active=False,
                                           children=level_world.person_parts(looks.choice(level_world.SHIRTS),
                                                                             looks.choice(level_world.TROUSERS)))
                                       for p in range(6)]),
                                   obj("Marker", [{"type": "MeshRenderer", "mesh": 3, "material": "StopMarker"}],
                                       position=[0, -2.95, 0], scale=[6, 1, 14])]))
    # The town round the road, from its own seed: nothing above moves with it.
    town = level_world.Town(build_index, number, night, {
        "road_length": road_length, "finish_z": finish_z, "finish_x": finish_x, "gate_z": gate_z, "stop_z": stop_z,
        "fuel_z": fuel_z, "bus_stops": bus_stops})
    world = town.build()
    # Computer-driven cars go round the town's lane loop, spread along it.
    loop = town.lane_loop()
    objects.append(obj("TrafficLoop", children=[obj(f"P{i}", position=p) for i, p in enumerate(loop)]))
    # The first three keep their places; more, a car every 28 m or so of lane whatever the town's
    # length, make the roads used.
    traffic_rng = random.Random(build_index * 613)
    lane_length = sum(math.dist(loop[k], loop[(k + 1) % len(loop)]) for k in range(len(loop)))
    more = max(14, math.ceil(lane_length / 28) - 3)
    for i, (spot, target) in enumerate(town.traffic_starts(loop, 3, more=more)):
        collider = {"type": "BoxCollider", "size": [1.8, 1.4, 4]}
        if i < 3:
            body, speed = level_world.car_body(f"Traffic{i}", night), 8
        else:
            # The lane's points hold a car's middle at LANE_Y; its wheels stand on the road below.
            kind, box_size = level_world.TRAFFIC_KINDS[traffic_rng.randrange(len(level_world.TRAFFIC_KINDS))]
            paint = "ParkedCar3" if kind == "taxi" else traffic_rng.choice(level_world.TRAFFIC_PAINTS)
            bottom = 0.05 - level_world.LANE_Y
            body = level_world.kind_body(kind, box_size, paint, night, bottom=bottom)
            collider = {"type": "BoxCollider", "size": list(box_size), "center": [0, level_world.r3(bottom + box_size[1] / 2), 0]}
            speed = round(traffic_rng.uniform(7, 10), 1)
        objects.append(obj(f"TrafficCar{i}", [
            {"type": "Rigidbody", "is_kinematic": True},
            collider,
            {"type": "TrafficCar", "waypoints": [f"TrafficLoop/P{k}" for k in range(len(loop))],
             "speed": speed, "next_waypoint": target},
        ], body, position=spot))
    # The town's people: on the pavements, and crossing at the red light on the traffic's red.
    objects.append(obj("WalkRoutes", children=town.walk_routes))
    objects.append(obj("Pedestrians", children=town.people))
    road = obj("Road", tag="Road", children=town.avenue_segments)
    objects = [road if o == "ROAD" else o for o in objects] + [world]
    if build_index in ON_FOOT_LEVELS:
        walkers, hud_parts = on_foot.on_foot_objects(sky["horizon"], at=(start[0] - 3, 0.05, start[2]))
        canvas = next(o for o in objects if isinstance(o, dict) and o.get("name") == "Canvas")
        # The drag area lies under the whole HUD, the on-foot controls under the panels that
        # cover the HUD (fuel, pause, finish, game over): a shown panel is all a finger meets.
        drag, *rest = hud_parts
        kids = canvas["children"]
        first_panel = next(i for i, o in enumerate(kids) if o["name"] == "FuelPanel")
        canvas["children"] = [drag] + kids[:first_panel] + rest + kids[first_panel:]
        pump = next(o for o in objects if isinstance(o, dict) and o.get("name") == "FuelPoint")["children"][0]
        on_foot.with_cursor(pump)
        objects += walkers
    if build_index == 1:
        # Level 1 also carries the keyboard shortcuts and the alternative pause menu.
        objects.append(obj("Shortcuts", [{"type": "RestartScene", "Scene": "Level1"},
                                         {"type": "ChangeSceneWithReturn", "scene": "MainMenu"},
                                         {"type": "Quit", "esc": "escape"}]))
        pm = "PauseMenuCanvas"
        objects.append(obj(pm, [{"type": "Canvas"}, {"type": "PauseMen",
                                                      "PauseMenu": f"{pm}/PauseMenu",
                                                      "LoadingText": f"{pm}/PauseMenu/Loading",
                                                      "AllScore": f"{pm}/PauseMenu/Coins"}], [
            # Beside the HUD's own pause: this one also shows the "Coins" and leads to the garage.
            button("PauseButton", "COINS", [call(pm, "Pause")], anchor=RIGHT_ANCHOR, pos=(-85, RIGHT_COLUMN[4]), size=(130, 64),
                   color=(0.85, 0.55, 0.1, 1)),
            obj("PauseMenu", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.7]}], [
                text("Title", "PAUSED", pos=(0, 180), font=40),
                text("Coins", "0", pos=(0, 110), size=(500, 50)),
                balance_badge("Coins", pos=(0, 72), size=(110, 28), font=15),
                button("Resume", "RESUME", [call(pm, "Resume")], pos=(0, 30)),
                button("Retry", "RETRY", [call(pm, "Retry")], pos=(0, -50)),
                button("Garage", "GARAGE", [call(pm, "Exit")], pos=(0, -130)),
                text("Loading", "", pos=(0, -210), size=(400, 50)),
            ], active=False)]))
        # Its canvas paints over the HUD's: while the HUD's pause or finish panel is up the COINS
        # button goes, so that it is not pressed over them; resuming brings it back.
        hud_canvas = next(o for o in objects if isinstance(o, dict) and o.get("name") == "Canvas")
        kid = lambda o, name: next(c for c in o["children"] if c["name"] == name)
        hide_coins, show_coins = call(f"{pm}/PauseButton", "SetActive", False), call(f"{pm}/PauseButton", "SetActive", True)
        for path, extra in ((("ControlPanel", "PauseButton"), hide_coins), (("ParkButton",), hide_coins),
                            (("StopPanel", "Resume"), show_coins)):
            o = hud_canvas
            for name in path:
                o = kid(o, name)
            next(c for c in o["components"] if c["type"] == "Button")["on_click"].append(extra)
    templates = [with_skid_marks(with_tuning(vehicle_template(i), i)) for i in range(4)]
    templates[0] = with_passenger_sensor(templates[0])
    if night:
        templates = [level_world.headlamps(t) for t in templates]
    # The truck's hitch makes its trailer from this one.
    with open(os.path.join(TRAILER_TEMPLATES, "trailer1.json")) as f:
        templates.append(json.load(f))
    templates += skid_mark_templates()
    level_extras.add_to_level(objects, templates, number, night, start, [finish_x, 0, finish_z], [-4.0, 0, fuel_z])
    return {"objects": objects, "templates": templates}


OUT = SCENES  # where the files go; --out changes it

THUMB = 64  # units: at the window's phone scale a 64-unit control is 7 mm across


def thumb_sized(o):
    """Every control a player touches at least THUMB units both ways. A button, toggle or field grows about
    its centre; a thin slider keeps its look and gets a clear touch band of THUMB units over its track
    (touches land on any graphic of the control); a slider that can't be moved is a readout."""
    kinds = {c["type"] for c in o.get("components", [])}
    r = next((c for c in o.get("components", []) if c["type"] == "RectTransform"), None)
    if r and kinds & {"Button", "Toggle", "Slider", "InputField"} and r.get("anchor_min", [0.5, 0.5]) == r.get("anchor_max", [0.5, 0.5]):
        w, h = r.get("size_delta", [0, 0])
        slider = next((c for c in o["components"] if c["type"] == "Slider"), None)
        if slider and not slider.get("interactable", True):
            pass  # a stat bar: shown, never touched
        elif slider:
            if h < THUMB and not any(c["name"] == "TouchArea" for c in o.get("children", [])):
                o.setdefault("children", []).append(obj("TouchArea", [rect(size=(w, THUMB)), {"type": "Image", "color": [0, 0, 0, 0]}]))
        elif w < THUMB or h < THUMB:
            r["size_delta"] = [max(w, THUMB), max(h, THUMB)]
    for c in o.get("children", []):
        thumb_sized(c)
    return o


def write(name, doc):
    for o in doc.get("objects", []):
        thumb_sized(o)
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def menu_style(o, indent):
    """An object written the way the hand-kept menu scene is: one key a line, leaves inline."""
    pad, inner = " " * indent, " " * (indent + 2)
    lines = []
    for key, value in o.items():
        if key == "children":
            kids = ",\n".join(inner + "  " + menu_style(c, indent + 4).lstrip() for c in value)
            lines.append(f'{inner}"children": [\n{kids}\n{inner}]')
        elif key == "components" and len(inline(value)) > 100:
            comps = ",\n".join(inner + "  " + inline(c) for c in value)
            lines.append(f'{inner}"components": [\n{comps}\n{inner}]')
        else:
            lines.append(f"{inner}{inline(key)}: {inline(value)}")
    return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"


def object_span(text, start):
    """Start and end of the JSON object whose opening brace is the last one before start."""
    begin = text.rindex("{", 0, start)
    depth, i = 0, begin
    while True:
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
        if depth == 0:
            return begin, i


def update_menu_parts(templates):
    """The showroom's models carry the same Parts trees as the level vehicles they stand for."""
    path = os.path.join(SCENES, "main_menu.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    root = text.index('"name": "VehicleRoot"')
    for i, template in enumerate(templates):
        model = text.index(f'"name": "Vehicle{i + 1}"', root)
        begin, end = object_span(text, text.index('"name": "Parts"', model))
        indent = begin - text.rindex("\n", 0, begin) - 1
        parts = next(c for c in template["children"] if c["name"] == "Parts")
        text = text[:begin] + menu_style(parts, indent).lstrip() + text[end:]
        # ... and the same body pieces and wheels (spokes and all).
        for group in ("Body", "Wheels"):
            begin, end = object_span(text, text.index(f'"name": "{group}"', model))
            indent = begin - text.rindex("\n", 0, begin) - 1
            ours = json.loads(text[begin:end])
            theirs = next(c for c in template["children"] if c["name"] == group)
            if group == "Body":
                ours["children"] = theirs["children"]
            else:
                wheels = {w["name"]: w for w in theirs["children"]}
                for w in ours["children"]:
                    w["children"] = wheels[w["name"]]["children"]
            text = text[:begin] + menu_style(ours, indent).lstrip() + text[end:]
    json.loads(text)
    with open(os.path.join(OUT, "main_menu.json"), "w", encoding="utf-8") as f:
        f.write(text)


def update_menu_balance():
    """The menu's bottom bar names the balance its number shows: the "GameScore" badge left of it."""
    path = os.path.join(OUT, "main_menu.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    bar = text.index('"name": "Altpanel"')
    money = text.index('"name": "Money"', bar)
    old_rect = '"size_delta": [320, 60], "anchored_position": [200, 0]}'
    if old_rect in text[money:money + 400]:
        at = text.index(old_rect, money)
        text = text[:at] + '"size_delta": [220, 60], "anchored_position": [250, 0]}' + text[at + len(old_rect):]
    begin, end = object_span(text, money)
    badge_at = text.find('"name": "BalanceGameScore"', bar, begin)
    indent = begin - text.rindex("\n", 0, begin) - 1
    badge = menu_style(balance_badge("GameScore", anchor=(0, 0.5), pos=(72, 0), size=(130, 32), font=16), indent).lstrip()
    if badge_at >= 0:
        b_begin, b_end = object_span(text, badge_at)
        text = text[:b_begin] + badge + text[b_end:]
    else:
        text = text[:begin] + badge + ",\n" + " " * indent + text[begin:]
    # The fuel panel's price is paid in "GameScore": its badge under the price.
    panel = text.index('"name": "FuelPanel"', text.index('"name": "Canvas"'))
    price_begin, price_end = object_span(text, text.index('"name": "Price"', panel))
    indent = price_begin - text.rindex("\n", 0, price_begin) - 1
    badge = menu_style(balance_badge("GameScore", pos=(130, -30), size=(130, 28), font=15), indent).lstrip()
    panel_end = object_span(text, panel)[1]
    badge_at = text.find('"name": "BalanceGameScore"', price_end, panel_end)
    if badge_at >= 0:
        b_begin, b_end = object_span(text, badge_at)
        text = text[:b_begin] + badge + text[b_end:]
    else:
        text = text[:price_end] + ",\n" + " " * indent + badge + text[price_end:]
    # Each tuning category brings the camera to the part it changes (the menu camera's close-up
    # spots: 1 front, 2 side, 3 rear, 4 top); leaving the shop takes it home.
    for category, spot in enumerate((1, 3, 2, 1, 4, 3, 2)):
        opens = f'{{"target": "Canvas/TuningShop", "op": "OpenCategoryImage", "arg": {category}}}'
        frames = f'{opens}, {{"target": "Main Camera", "op": "SetCameraTarget", "arg": {spot}}}'
        if frames not in text:
            text = text.replace(opens + "]", frames + "]", 1)
    back = '{"target": "Canvas/TuningShop", "op": "Back"}'
    home = back + ', {"target": "Main Camera", "op": "SetCameraTarget", "arg": 0}'
    if home not in text:
        text = text.replace(back, home, 1)
    # The paint shop's CONFIRM says "SAVED" on its own label for a moment.
    field = '"ConfirmLabel": "Canvas/PaintShop/Screen/Confirm/Label", '
    if field not in text:
        text = text.replace('{"type": "ChangeColor", ', '{"type": "ChangeColor", ' + field, 1)
    json.loads(text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# What a level tile says it holds: the vehicle (an icon) and the task.
LEVEL_TASKS = {"bus": "PASSENGERS", "truck": "DELIVER", "car": "PARK"}


def update_menu_tiles():
    """Each level tile of the menu shows the vehicle and the task of its level above its number."""
    path = os.path.join(OUT, "main_menu.json")
    with open(path, encoding="utf-8") as f:
        text_ = f.read()
    for night in (False, True):
        listing = text_.index('"name": "NightList"' if night else '"name": "LevelList"')
        for n in range(1, 11):
            tile = text_.index(f'"name": "{"Night" if night else "Level"}{n}"', listing)
            number = text_.index('"name": "Number"', tile)
            begin, end = object_span(text_, number)
            indent = begin - text_.rindex("\n", 0, begin) - 1
            kind = LEVEL_KINDS[n]
            part = obj("Kind", [rect(pos=(0, 58), size=(170, 26))], [
                obj("Icon", [rect(pos=(-66, 0), size=(26, 26)), {"type": "Image", "color": [1, 0.85, 0.3, 1], "sprite": f"icon_{kind}"}]),
                text("Task", LEVEL_TASKS[kind], pos=(14, 0), size=(130, 24), font=13, color=(1, 0.85, 0.3, 1)),
            ])
            written = menu_style(part, indent).lstrip()
            old = text_.find('"name": "Kind"', tile, begin)
            if old >= 0:
                k_begin, k_end = object_span(text_, old)
                text_ = text_[:k_begin] + written + text_[k_end:]
            else:
                text_ = text_[:begin] + written + ",\n" + " " * indent + text_[begin:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_)


def splash_logo():
    """The game's mark on the start-up screen: a wheel, the name in two colours on a road with its centre line."""
    def img(name, pos, size, color, sprite):
        return obj(name, [rect(pos=pos, size=size), {"type": "Image", "color": list(color), "sprite": sprite}])
    amber, silver = (0.95, 0.7, 0.1, 1), (0.75, 0.78, 0.82, 1)
    road = [img("Road", (50, -44), (600, 30), (0.2, 0.21, 0.24, 1), "bar")]
    road += [img(f"Dash{i}", (-170 + 110 * i, -44), (50, 6), (1, 0.85, 0.3, 1), "bar") for i in range(5)]
    wheel = obj("Wheel", [rect(pos=(-270, 6), size=(130, 130))], [
        img("Tyre", (0, 0), (130, 130), (0.2, 0.2, 0.24, 1), "circle"),
        img("Rim", (0, 0), (92, 92), silver, "circle"),
        img("Inner", (0, 0), (68, 68), (0.22, 0.24, 0.28, 1), "circle"),
        img("SpokeH", (0, 0), (72, 10), silver, "bar"),
        img("SpokeV", (0, 0), (10, 72), silver, "bar"),
        img("Hub", (0, 0), (28, 28), amber, "circle"),
    ])
    return obj("Title", [rect(pos=(0, 150), size=(800, 200))], road + [
        wheel,
        text("Drive", "DRIVE", pos=(-60, 22), size=(260, 96), font=76),
        text("Sim", "SIM", pos=(140, 22), size=(150, 96), font=76, color=amber),
        text("Tagline", "CITY  \u00b7  BUS  \u00b7  TRUCK  \u00b7  PARKING", pos=(50, -80), size=(600, 28), font=18, color=(0.7, 0.72, 0.8, 1)),
    ])


def update_menu_splash():
    """The start-up screen's title is the game's logo art, drawn from the UI's own sprites."""
    path = os.path.join(OUT, "main_menu.json")
    with open(path, encoding="utf-8") as f:
        text_ = f.read()
    panel = text_.index('"name": "EnterPanel"')
    begin, end = object_span(text_, text_.index('"name": "Title"', panel))
    indent = begin - text_.rindex("\n", 0, begin) - 1
    text_ = text_[:begin] + menu_style(splash_logo(), indent).lstrip() + text_[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_)


def showroom_room():
    """The open garage yard the menu's vehicles stand in: a concrete floor with bay lines, brick and
    plaster walls and a roller door, so the showroom is a place, not a flat colour.
    The walls cast no shadows, so the sun still falls on the turntable."""
    def box(name, pos, scale, material, shadows=False):
        return obj(name, [{"type": "MeshRenderer", "mesh": 0, "material": material, "cast_shadows": shadows}],
                   position=list(pos), scale=list(scale))
    parts = [
        box("Floor", (0, -0.06, 0), (46, 0.1, 50), "Concrete"),
        box("BackWall", (0, 5, 23), (46, 10, 0.4), "Brick1"),
        box("FrontWall", (0, 5, -25), (46, 10, 0.4), "Wall"),
        box("LeftWall", (-23, 5, -1), (0.4, 10, 48), "Wall"),
        box("RightWall", (23, 5, -1), (0.4, 10, 48), "Brick1"),
        box("RollerDoor", (9, 3, 22.7), (9, 6, 0.2), "Armco"),
        box("DoorFrame", (9, 6.2, 22.6), (9.6, 0.4, 0.3), "LampPole"),
    ]
    parts += [box(f"Slat{i}", (9, 0.6 + 0.75 * i, 22.55), (9, 0.06, 0.05), "LampPole") for i in range(7)]
    # Bay lines on the floor either side of the turntable, and the kerb stripe along the back wall.
    parts += [box(f"BayLine{i}", (x, 0.0, 10), (0.18, 0.02, 9), "RoadPaint") for i, x in enumerate((-14, -3, 3, 14))]
    parts += [box("KerbStripe", (0, 0.3, 22.3), (46, 0.6, 0.4), "KerbRed")]
    return obj("Showroom", children=parts)


def update_menu_backdrop():
    """Puts the garage yard into the menu scene, before the vehicles."""
    path = os.path.join(OUT, "main_menu.json")
    with open(path, encoding="utf-8") as f:
        text_ = f.read()
    old = text_.find('\n    {\n      "name": "Showroom"')
    if old >= 0:
        begin, end = object_span(text_, old + 10)
        text_ = text_[:begin] + menu_style(showroom_room(), 4).lstrip() + text_[end:]
    else:
        begin, _ = object_span(text_, text_.index('"name": "VehicleRoot"'))
        text_ = text_[:begin] + menu_style(showroom_room(), 4).lstrip() + ",\n    " + text_[begin:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_)


def main():
    scenes = [{"name": "MainMenu", "file": "main_menu.json"}]
    for i in range(1, DAY_LEVELS + NIGHT_LEVELS + 1):
        night = i > DAY_LEVELS
        name = f"NightLevel{i - DAY_LEVELS}" if night else f"Level{i}"
        file = f"level_{i:02d}.json"
        write(file, level_scene(i))
        scenes.append({"name": name, "file": file})
    update_menu_parts([with_tuning(vehicle_template(i), i) for i in range(4)])
    update_menu_balance()
    update_menu_tiles()
    update_menu_splash()
    update_menu_backdrop()
    # Every other scene comes from a tools/scenes_NN_*.py module listing (name, file, builder)
    # in SCENES; NN orders them in the build list after the mission levels.
    for module in sorted(f[:-3] for f in os.listdir(HERE) if re.fullmatch(r"scenes_\d\d_\w+\.py", f)):
        for name, file, build in importlib.import_module(module).SCENES:
            write(file, build())
            scenes.append({"name": name, "file": file})
    with open(os.path.join(OUT, "build_list.json"), "w") as f:
        json.dump({"scenes": scenes}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        OUT = sys.argv[2]
        os.makedirs(OUT, exist_ok=True)
    elif len(sys.argv) != 1:
        sys.exit("usage: make_levels.py [--out DIR]")
    main()
