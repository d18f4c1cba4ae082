"""The timed parking levels: one scene per vehicle type by day and by night.

Each scene holds five layouts, one switched on by LevelLoader from the type's chosen level, and
CarLoader makes the chosen vehicle of the type (parking_fleet.FLEET, in the vehicle choice's
order) at the layout's start. A layout is a place of its own (a car park, a loading bay, a depot,
a narrow street, a deck up a ramp...) with its parking space, obstacles and dressing; the space is
a ParkingManager on the object tagged "Manager", four corner zones, a front and a back zone and a
painted bay tagged "ParkPlace". A timed layout runs the manager's own clock ("minutes") or one of
its own, a TimeDown beside the manager ("clock": minutes and seconds to start from).

Frame: x to the right at the start, y up, z ahead; every layout fits inside the world walls at
+-WORLD_HALF.
"""
import copy
import json
import math
import os
import random

import level_world
from level_world import BOX, CYLINDER, PLANE, SPHERE, group, piece, point_light
import vehicle_models  # noqa: E402
from make_levels import BANNER_EDGE, balance_badge, button, call, hud, obj, rect, stretch, text, truck_cam
from parking_fleet import DAY_SCENE, FLEET, LEVELS_PER_TYPE, MENU_SCENE, NIGHT_SCENE, PALETTE, VEHICLE_TYPES

WORLD_HALF = 46.0
GARAGE_SCENE = "Garage Bus"
TYPE_PRESET = {0: "light", 1: "heavy", 2: "heavy"}
TYPE_WORD = {0: "CAR", 1: "BUS", 2: "TRUCK"}
MANAGER = "Manager"


def r3(v):
    return round(v, 3)


# -- the vehicles ---------------------------------------------------------------------------------

def base_template(base):
    return vehicle_models.template(base)


def root_box(t):
    c = next(c for c in t["components"] if c["type"] == "BoxCollider")
    return c.get("center", [0, 0, 0]), c["size"]


def fleet_size(entry):
    """Width, height and length of a fleet vehicle's body box, and its centre height."""
    centre, size = root_box(base_template(entry["base"]))
    sx, sy, sz = entry["scale"]
    return size[0] * sx, size[1] * sy, size[2] * sz, centre[1] * sy


def repaint(o, old, new):
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer" and c.get("material") == old:
            c["material"] = new
    for child in o.get("children", []):
        repaint(child, old, new)


def with_rims(t):
    """The four rim designs of the rim shop on each wheel of a car, outside its tyre, and the
    CarRings that shows the one bought and chosen for the car model "CarID" names. The rims ride on
    each wheel's model (scaled as a wheel: the rim's own scale undoes it), so they turn and spring
    with it."""
    from rim_shop import RIM_LOOKS
    wheels = next(c for c in t["children"] if c["name"] == "Wheels")["children"]
    sets = [[] for _ in RIM_LOOKS]
    for wheel in wheels:
        model = next(c for c in wheel["children"] if c["name"] == "Model")
        mx, my, mz = model["scale"]
        radius = next(c for c in wheel["components"] if c["type"] == "WheelCollider")["radius"]
        side = 1 if wheel["position"][0] > 0 else -1
        for k, (material, spread) in enumerate(RIM_LOOKS):
            d = 2 * radius * spread
            # Turned a quarter about z, the disc's local y (its thin axis) lies along the axle, x.
            model.setdefault("children", []).append(
                obj(f"Rim{k}", [{"type": "MeshRenderer", "mesh": 1, "material": material, "cast_shadows": False}],
                    position=[r3(side * (0.5 + 0.04 / mx)), 0, 0], rotation=[0, 0, 90],
                    scale=[r3(d / my), r3(0.06 / mx), r3(d / mz)], active=(k == 0)))
            sets[k].append(f"Wheels/{wheel['name']}/Model/Rim{k}")
    t["components"].append({"type": "CarRings", **{f"rings_{k}": sets[k] for k in range(len(RIM_LOOKS))}})


def fleet_template(vtype, index, night):
    """Model index of the type, built from its showroom model: stretched by its scale, painted with
    its own material, with the "Front", "Back" and "Body" colliders the space looks for, the
    marker pointing at the space and the stored paint."""
    entry = FLEET[vtype][index]
    t = base_template(entry["base"])
    sx, sy, sz = entry["scale"]
    t["name"] = f"Parking{VEHICLE_TYPES[vtype]}{index}"
    # No trailer and no showroom tuning in the parking levels.
    t["components"] = [c for c in t["components"] if c["type"] not in ("TrailerHitch", "TuningLoader")]
    t["children"] = [c for c in t["children"] if c["name"] != "Parts"]
    for c in t["components"]:
        if c["type"] == "BoxCollider":
            c["center"] = [r3(c.get("center", [0, 0, 0])[k] * s) for k, s in enumerate((sx, sy, sz))]
            c["size"] = [r3(c["size"][k] * s) for k, s in enumerate((sx, sy, sz))]
    (cx, cy, cz), (w, h, l) = root_box(t)
    for child in t["children"]:
        if child["name"] == "Body":
            child["scale"] = [sx, sy, sz]
            # A little larger than the chassis it rides on: it meets an obstacle first, and
            # obstacles count hits by the vehicle's "Body".
            for c in child["components"]:
                if c["type"] == "BoxCollider":
                    bc, bs = c.get("center", [0, 0, 0]), c["size"]
                    c["size"] = [r3((w + 0.12) / sx), r3(bs[1]), r3((l + 0.12) / sz)]
                    c["center"] = bc
        elif child["name"] == "Wheels":
            for wheel in child["children"]:
                x, y, z = wheel["position"]
                wheel["position"] = [r3(x * sx), y, r3(z * sz)]
        elif "position" in child:
            x, y, z = child["position"]
            child["position"] = [r3(x * sx), r3(y * sy), r3(z * sz)]
    repaint(t, f"Vehicle{entry['base'] + 1}Body", entry["paint"])
    marker = lambda name, z: obj(name, [{"type": "Rigidbody", "is_kinematic": True},
                                        {"type": "BoxCollider", "size": [0.4, 0.3, 0.4]}],
                                 tag=name, position=[0, r3(cy), r3(z)])
    t["children"] += [
        marker("Front", l / 2 - 0.3),
        marker("Back", -l / 2 + 0.3),
        # The marker over the roof that points at the space until the vehicle is near it.
        obj("ParkArrow", [{"type": "Helper", "DistanceToHide": r3(l * 0.9)}], [
            # One piece: the marker hides its first renderer, and the whole pointer must go.
            obj("Arrow", [{"type": "MeshRenderer", "mesh": 2, "material": "HelperArrow", "cast_shadows": False}],
                position=[0, 0, 0.4], scale=[0.6, 0.35, 2.2]),
        ], position=[0, r3(cy + h / 2 + 0.45), 0]),
    ]
    t["components"].append({"type": "ColorLoader", "Colors": PALETTE, "mat": entry["paint"], "CarID": str(index),
                            "vehicleType": vtype})
    if vtype == 0:
        with_rims(t)
    if night:
        t = level_world.headlamps(t)
    t["tag"] = "Vehicle"
    return t


def display_model(vtype, index, path):
    """Model index of the type as its parking level makes it, but to stand still on show: no
    physics, controls or markers; its references start at path, where it stands in the scene."""
    t = copy.deepcopy(fleet_template(vtype, index, night=False))
    t["name"] = path.rsplit("/", 1)[-1]
    keep = {"MeshRenderer", "CarRings", "ColorLoader"}
    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] in keep]
        o["children"] = [strip(c) for c in o.get("children", []) if c["name"] not in ("ParkArrow", "Front", "Back")]
        return o
    strip(t)
    for c in t["components"]:
        if c["type"] == "CarRings":
            for k in range(4):
                c[f"rings_{k}"] = [f"{path}/{r}" for r in c[f"rings_{k}"]]
    t.pop("tag", None)
    return t


def type_dims(vtype):
    sizes = [fleet_size(e) for e in FLEET[vtype]]
    return {"w_min": min(s[0] for s in sizes), "w_max": max(s[0] for s in sizes),
            "l_min": min(s[2] for s in sizes), "l_max": max(s[2] for s in sizes),
            "top": max(s[1] for s in sizes)}


# -- the parking space ------------------------------------------------------------------------------

def space(path, pos, yaw, dims, night):
    """The bay at pos facing yaw (the vehicle parks nose first along it), with its zones."""
    w, l = dims["w_max"] + 1.1, dims["l_max"] + 1.4
    cxz = dims["w_min"] / 2 - 0.4
    czz = dims["l_min"] / 2 - 0.5
    f0, f1 = dims["l_min"] / 2 - 0.9, dims["l_max"] / 2 + 0.3
    manager = f"{path}/{MANAGER}"
    zone = lambda name, p, size, comp: obj(name, [{"type": "BoxCollider", "is_trigger": True, "size": size}, comp],
                                           position=p)
    kids = [
        obj("Marking", [{"type": "MeshRenderer", "mesh": 3, "material": "ParkLight", "cast_shadows": False}],
            position=[0, 0.06, 0], scale=[r3(w), 1, r3(l)]),
        piece("LineL", PLANE, "RoadPaint", (-w / 2, 0.07, 0), (0.18, 1, l), shadows=False),
        piece("LineR", PLANE, "RoadPaint", (w / 2, 0.07, 0), (0.18, 1, l), shadows=False),
        piece("LineEnd", PLANE, "RoadPaint", (0, 0.07, l / 2), (w + 0.18, 1, 0.18), shadows=False),
        piece("Letter", PLANE, "RoadPaint", (0, 0.075, l / 2 - 1.1), (0.9, 1, 0.9), (0, 45, 0), shadows=False),
        piece("Stop", BOX, "Kerb", (0, 0.08, l / 2 + 0.45), (w * 0.7, 0.16, 0.3), shadows=False),
    ]
    for k, (x, z) in enumerate([(-cxz, -czz), (cxz, -czz), (cxz, czz), (-cxz, czz)]):
        kids.append(zone(f"Corner{k + 1}", [r3(x), 1.2, r3(z)], [0.4, 2.4, 0.4],
                         {"type": "ParkingTrigger", "tNum": k + 1, "tManager": manager}))
    depth = f1 - f0
    kids.append(zone("FrontZone", [0, 1.5, r3((f0 + f1) / 2)], [r3(w), 3.0, r3(depth)],
                     {"type": "TriggerFrontBack", "manager": manager, "triggerType": 0}))
    kids.append(zone("BackZone", [0, 1.5, r3(-(f0 + f1) / 2)], [r3(w), 3.0, r3(depth)],
                     {"type": "TriggerFrontBack", "manager": manager, "triggerType": 1}))
    kids.append(group("Sign", [
        piece("Pole", CYLINDER, "LampPole", (0, 1.3, 0), (0.1, 2.6, 0.1), shadows=False),
        piece("Plate", BOX, "ParkSignNight" if night else "ParkSign", (0, 2.6, 0), (0.8, 0.8, 0.08), shadows=False),
    ], (w / 2 + 0.6, 0, l / 2 + 0.3)))
    o = group("ParkSpace", kids, pos)
    o["tag"] = "ParkPlace"
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def manager(vtype, minutes, clock_text=None):
    """The space's manager; minutes is its own time limit (None: none). A layout timed by a
    TimeDown of its own (clock_text naming that clock's label) leaves the manager's clock off: one
    clock on screen and one failure when it runs out. The manager's pair stays 0:00 there, so a
    finish stores no best time: it would only be the clock's start, never what was left."""
    fields = {
        "type": "ParkingManager", "FinishMenu": "Canvas/ParkFinish", "TimerCountMen": "Canvas/HoldCountdown",
        "Controller": "Canvas/ControlPanel", "FailedMenu": "Canvas/ParkFailed",
        "CountDownText": "Canvas/HoldCountdown/Count", "CollistionCountText": "Canvas/ParkInfo/Hits",
        "FinishScoreText": "Canvas/ParkFinish/Reward", "Helper": "Canvas/Hint",
        "star1": "Canvas/ParkFinish/Stars1", "star2": "Canvas/ParkFinish/Stars2", "star3": "Canvas/ParkFinish/Stars3",
        "clipSucces": "park_success", "clipLost": "park_lost", "timeLimit": minutes is not None,
        "TimeDownMenu": "Canvas/TimeLimit", "bestTime": "Canvas/ParkFinish/Best", "currentTime": "Canvas/ParkFinish/Time",
        "vType": vtype, "_text": "Canvas/TimeLimit/Text", "minutes": minutes or 0,
    }
    if clock_text:
        # The failure writes "00:00" to the manager's label: the clock the player is watching.
        fields.update({"_text": clock_text, "seconds": 0})
    return fields


def clock(path, minutes, seconds):
    """A layout's own countdown: a TimeDown on the manager's object and, inside the layout, a small
    canvas with its label (shown only while the layout is, painted under the HUD's panels)."""
    label = f"{path}/Clock/Panel/Time"
    start = f"{int(minutes)}:{int(seconds)}"
    ui = obj("Clock", [{"type": "Canvas", "sort_order": -1}], [
        obj("Panel", [rect((0.5, 1), (0, -100), (300, 64)), {"type": "Image", "color": [0.06, 0.2, 0.45, 0.85]}], [
            text("Label", "TIME LEFT", pos=(-70, 0), size=(140, 64), font=18, color=(1, 0.85, 0.3, 1)),
            text("Time", start, pos=(60, 0), size=(150, 64), font=38),
        ]),
    ])
    return {"type": "TimeDown", "_text": label, "minutes": minutes, "seconds": seconds}, ui, label


# -- obstacles ---------------------------------------------------------------------------------------

# Obstacles are dynamic bodies, heavy where they should barely move: the vehicle's "Body" rides on
# a kinematic body, and Bullet reports no contact between a kinematic body and a static one.
def cone(name, x, z):
    return obj(name, [{"type": "Rigidbody", "mass": 6}, {"type": "BoxCollider", "size": [0.5, 0.75, 0.5]},
                      {"type": "CollisionItem"}], [
        piece("Cone", CYLINDER, "Cone", (0, 0, 0), (0.45, 0.75, 0.45)),
        piece("Base", BOX, "Trim", (0, -0.34, 0), (0.6, 0.06, 0.6), shadows=False),
        piece("Band", CYLINDER, "RoadPaint", (0, 0.08, 0), (0.36, 0.12, 0.36), shadows=False),
    ], position=[r3(x), 0.4, r3(z)])


def barrier(name, x, z, length, yaw=0):
    o = obj(name, [{"type": "Rigidbody", "mass": 60}, {"type": "BoxCollider", "size": [r3(length), 1.0, 0.4]},
                   {"type": "CollisionItem"}], [
        piece("Board", BOX, "Barrier", (0, 0.2, 0), (length, 0.5, 0.3)),
        piece("FootL", BOX, "Trim", (-length / 2 + 0.3, -0.3, 0), (0.12, 0.5, 0.8), shadows=False),
        piece("FootR", BOX, "Trim", (length / 2 - 0.3, -0.3, 0), (0.12, 0.5, 0.8), shadows=False),
    ], position=[r3(x), 0.5, r3(z)])
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def pillar(name, x, z, height=3.0):
    return obj(name, [{"type": "Rigidbody", "mass": 50000}, {"type": "BoxCollider", "size": [0.6, height, 0.6]},
                      {"type": "CollisionItem"}], [
        piece("Column", BOX, "Concrete", (0, 0, 0), (0.6, height, 0.6)),
        piece("Stripe", BOX, "Barrier", (0, -height / 2 + 0.6, 0), (0.62, 0.5, 0.62), shadows=False),
    ], position=[r3(x), r3(height / 2), r3(z)])


def parked(name, x, z, yaw, paint, night, big=False):
    """A parked car (or van) with an alarm: lights that flash and a siren once it is hit."""
    s = 1.25 if big else 1.0
    lights = [f"{name}/Alarm{k}" for k in range(2)]
    o = obj(name, [{"type": "Rigidbody", "mass": 6000 if big else 1500}, {"type": "BoxCollider", "size": [1.8 * s, 1.4 * s, 4.0 * s]},
                   {"type": "CollisionItemCar", "AlarmLights": lights, "AlarmDelay": 0.5},
                   {"type": "AudioSource", "clip": "car_alarm"}],
            [group("Shape", level_world.car_body(paint, night))] +
            [obj(f"Alarm{k}", [{"type": "Light", "light_type": 1, "color": [1, 0.55, 0.1, 1], "intensity": 3, "range": 7,
                                 "enabled": False}], position=[r3((k * 2 - 1) * 0.8 * s), 0.1, r3(1.9 * s)])
             for k in range(2)],
            position=[r3(x), r3(0.7 * s), r3(z)])
    if big:
        o["children"][0]["scale"] = [s, s, s]
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


# -- the places ---------------------------------------------------------------------------------------

class Place:
    """The pieces one layout is dressed with, from its own seed."""

    def __init__(self, seed, number, night):
        self.town = level_world.Town(seed, number, night, {"road_length": 80})
        self.rng = random.Random(seed * 31 + 7)
        self.night = night
        self.items = []

    def n(self, base):
        return self.town.n(base)

    def add(self, *objects):
        self.items.extend(o for o in objects if o)

    def floor(self, name, material, x0, x1, z0, z1, y=0.02):
        self.add(piece(name, BOX, material, ((x0 + x1) / 2, y, (z0 + z1) / 2), (x1 - x0, 0.04, z1 - z0), shadows=False))

    def lines(self, name, x0, z0, count, pitch, length, along_x=True):
        """Painted bay lines: count lines pitch apart from (x0, z0), each length long across."""
        for k in range(count):
            if along_x:
                self.add(piece(f"{name}{k}", PLANE, "RoadPaint", (x0 + k * pitch, 0.05, z0), (0.15, 1, length), shadows=False))
            else:
                self.add(piece(f"{name}{k}", PLANE, "RoadPaint", (x0, 0.05, z0 + k * pitch), (length, 1, 0.15), shadows=False))

    def block(self, name, x0, x1, z0, z1, kind="tower", facing=1):
        self.add(*self.town.building(name, x0, x1, z0, z1, kind, facing))

    def tree(self, name, x, z, size=1.0):
        self.add(*self.town.tree(name, x, z, size))

    def lamp(self, name, x, z, facing):
        self.add(self.town.lamp(name, x, z, facing))

    def wall(self, name, x, z, sx, sz, height=2.0, material="Wall"):
        self.add(piece(name, BOX, material, (x, height / 2, z), (sx, height, sz), collider=True))

    def lamp_lights(self):
        if not self.night:
            return None
        return group("LampLights", [point_light(f"Light{i}", p, (1.0, 0.82, 0.55, 1), 4.0, 18)
                                    for i, p in enumerate(self.town.lamps)])


def car_layouts(dims, night):
    """Car: a supermarket car park, a narrow old-town street, a deck up a ramp, a cone course on a
    test ground, a garage row behind houses."""
    out = []

    # 0. A car park: rows of parked cars, the free bay straight ahead between two of them.
    p = Place(301, 1, night)
    p.floor("Tarmac", "CarPark", -24, 24, -8, 34)
    p.lines("BayLine", -13.5, 26, 10, 3.0, 6, True)
    p.lines("RowLine", -13.5, 14, 10, 3.0, 6, True)
    obstacles = [parked(f"Parked{k}", x, 26.5, 0, f"ParkedCar{k % 5}", night)
                 for k, x in enumerate([-12, -9, -6, -3, 3, 6, 9])]
    obstacles += [parked("RowCar0", -9, 14, 180, "ParkedCar2", night), parked("RowCar1", 6, 14, 180, "ParkedCar4", night)]
    obstacles += [cone("Cone0", -2.6, 18), cone("Cone1", 2.6, 18)]
    p.block("Store", -22, 22, 38, 50, "shop", -1)
    for k, x in enumerate([-20, -8, 8, 20]):
        p.lamp(f"Lamp{k}", x, 20, 1)
    for k, x in enumerate([-23, 23]):
        p.tree(f"Tree{k}", x, 5)
    out.append({"start": (0, -2, 0), "space": ((0, 26.5), 0), "obstacles": obstacles, "place": p, "minutes": None})

    # 1. A narrow street: houses both sides, cars parked on the kerbs, the space at a driveway.
    p = Place(302, 5, night)
    p.floor("Street", "Street", -4.5, 4.5, -10, 44)
    for side in (-1, 1):
        p.add(piece(f"Kerb{side}", BOX, "Kerb", (side * 4.65, 0.08, 17), (0.3, 0.16, 54), shadows=False))
        p.add(piece(f"Walk{side}", BOX, "Pavement", (side * 6.3, 0.07, 17), (3.0, 0.14, 54), shadows=False))
        for k in range(5):
            p.block(f"House{side}{k}", side * 8, side * 18, -8 + k * 11, -8 + k * 11 + 9, "house", -side)
    obstacles = [parked("KerbCar0", -3.2, 8, 0, "ParkedCar1", night), parked("KerbCar1", 3.2, 14, 180, "ParkedCar3", night),
                 parked("KerbCar2", -3.2, 22, 0, "ParkedCar0", night), barrier("RoadWorks", 2.6, 26, 3.0),
                 cone("Cone0", 1.4, 24), cone("Cone1", 1.0, 28.5)]
    p.wall("EndWall", 0, 45.5, 12, 0.5, 2.4, "Brick1")
    for k, z in enumerate([2, 18, 34]):
        p.lamp(f"Lamp{k}", 4.9 * (1 if k % 2 else -1), z, -1 if k % 2 else 1)
    out.append({"start": (0, -6, 0), "space": ((0, 38), 0), "obstacles": obstacles, "place": p, "minutes": None})

    # 2. A deck up a ramp: the multi-storey's first level, pillars round the free bay.
    p = Place(303, 3, night)
    p.floor("Ground", "Concrete", -20, 20, -10, 44)
    p.add(piece("Ramp", BOX, "Asphalt", (0, 0.55, 14), (7, 0.3, 14.2), (-4.5, 0, 0), collider=True))
    p.add(piece("Deck", BOX, "CarPark", (0, 0.95, 30), (22, 0.5, 18.4), collider=True))
    p.add(piece("DeckEdgeL", BOX, "Wall", (-11.2, 1.7, 30), (0.4, 1.0, 18.4), collider=True))
    p.add(piece("DeckEdgeR", BOX, "Wall", (11.2, 1.7, 30), (0.4, 1.0, 18.4), collider=True))
    p.add(piece("DeckEnd", BOX, "Wall", (0, 1.7, 39.4), (22.8, 1.0, 0.4), collider=True))
    p.lines("DeckBay", -9, 34.5, 7, 3.0, 5.5, True)
    p.block("Tower", -20, 20, 46, 56, "tower", -1)
    obstacles = [pillar(f"Pillar{k}", x, 30, 3.6) for k, x in enumerate([-6, 6])]
    for o in obstacles:
        o["position"][1] = r3(1.2 + 1.8)
    obstacles += [parked("DeckCar0", -6, 34.8, 0, "ParkedCar2", night), parked("DeckCar1", 6, 34.8, 0, "ParkedCar0", night)]
    for o in obstacles[2:]:
        o["position"][1] = r3(1.2 + 0.7)
    out.append({"start": (0, -4, 0), "space": ((0, 34.6), 0), "space_y": 1.2, "obstacles": obstacles, "place": p,
                "minutes": 2})

    # 3. A cone course on a test ground: weave through the gates to the box at the far end.
    p = Place(304, 4, night)
    p.floor("Pad", "Asphalt", -18, 18, -8, 44)
    obstacles = []
    for k, (x, z) in enumerate([(-2.5, 8), (2.5, 8), (-5, 16), (0, 16), (1.5, 24), (6.5, 24), (-1, 31), (4, 31)]):
        obstacles.append(cone(f"Cone{k}", x, z))
    obstacles += [barrier("BoxBack", 2.2, 41, 4.5), barrier("BoxL", -0.5, 37.5, 4.5, 90), barrier("BoxR", 4.9, 37.5, 4.5, 90)]
    for k, x in enumerate([-16, 16]):
        p.lamp(f"Lamp{k}", x, 18, 1 if x < 0 else -1)
    p.block("Hangar", -18, 18, 48, 60, "shop", -1)
    for k, z in enumerate([0, 14, 28]):
        p.tree(f"Tree{k}", -20, z)
        p.tree(f"TreeR{k}", 20, z + 6)
    out.append({"start": (0, -4, 0), "space": ((2.2, 37.5), 0), "obstacles": obstacles, "place": p, "minutes": 1})

    # 4. A garage row behind houses: park sideways into the open garage.
    p = Place(305, 2, night)
    p.floor("Lane", "Gravel", -20, 20, -8, 40)
    garages = []
    for k in range(6):
        x = -15 + k * 6
        if k == 3:
            continue
        garages.append(piece(f"Garage{k}", BOX, p.n("Warehouse"), (x, 1.4, 31), (5.6, 2.8, 6.5), collider=True))
    p.add(*garages)
    p.add(piece("RoofOpen", BOX, "RoofFlat", (3, 2.9, 31), (5.6, 0.2, 6.5)))
    # The open garage's back wall: without it a car drives straight through the bay.
    p.add(piece("BackOpen", BOX, p.n("Warehouse"), (3, 1.4, 34.1), (5.6, 2.8, 0.3), collider=True))
    obstacles = [pillar("DoorPostL", 0.6, 27.9, 2.6), pillar("DoorPostR", 5.4, 27.9, 2.6),
                 parked("Van", -9, 22, 90, "ParkedCar3", night, big=True), cone("Cone0", 6, 18), cone("Cone1", -1, 14)]
    for k in range(4):
        p.block(f"House{k}", -22 + k * 11, -22 + k * 11 + 9, -20, -11, "house", 1)
    p.lamp("Lamp0", -18, 20, 1)
    p.lamp("Lamp1", 18, 10, -1)
    out.append({"start": (0, -2, 0), "space": ((3, 31), 0), "obstacles": obstacles, "place": p, "minutes": None,
                "clock": (1, 29)})
    return out


def bus_layouts(dims, night):
    """Bus: a depot's stands, a station behind a shelter, a school yard, a narrow high street, an
    airport coach park."""
    out = []

    # 0. The depot: stands in a row, buses parked at the others.
    p = Place(311, 1, night)
    p.floor("Yard", "Concrete", -26, 26, -10, 46)
    p.lines("Stand", -17.5, 33, 8, 5.0, 14, True)
    obstacles = [parked(f"Bus{k}", x, 33, 0, "ParkedCar4", night, big=True) for k, x in enumerate([-15, -10, 10, 15])]
    obstacles += [cone("Cone0", -3.5, 20), cone("Cone1", 3.5, 20), barrier("Gate", -9, 12, 6)]
    p.block("Shed", -26, 26, 44, 58, "shop", -1)
    for k, x in enumerate([-22, 22]):
        p.lamp(f"Lamp{k}", x, 20, 1 if x < 0 else -1)
    out.append({"start": (0, -4, 0), "space": ((0, 33), 0), "obstacles": obstacles, "place": p, "minutes": None})

    # 1. The bus station: a shelter and a kerb island beside the stand.
    p = Place(312, 3, night)
    p.floor("Apron", "Asphalt", -24, 24, -10, 46)
    p.add(piece("Island", BOX, "Kerb", (-5.2, 0.1, 30), (2.0, 0.2, 18), collider=True))
    p.add(piece("ShelterRoof", BOX, "ShelterRoof", (-6.0, 2.8, 30), (2.4, 0.1, 8)))
    p.add(piece("ShelterBack", BOX, "ShelterGlass", (-6.9, 1.4, 30), (0.05, 2.4, 7.6), shadows=False))
    obstacles = [pillar("Post0", -4.6, 24, 2.7), pillar("Post1", -4.6, 36, 2.7), parked("Taxi", 6, 26, 0, "ParkedCar1", night),
                 cone("Cone0", 4.2, 18), barrier("End", 0, 42, 6)]
    p.block("Station", -24, 24, 48, 60, "tower", -1)
    for k, z in enumerate([10, 30]):
        p.lamp(f"Lamp{k}", 9, z, -1)
    out.append({"start": (0, -6, 0), "space": ((0, 31), 0), "obstacles": obstacles, "place": p, "minutes": 2})

    # 2. A school yard: the bus bay along the fence, a gate to go through.
    p = Place(313, 4, night)
    p.floor("Yard", "Gravel", -24, 24, -10, 46)
    p.wall("FenceL", -7, 14, 10, 0.3, 1.2, "Fence")
    p.wall("FenceR", 9.5, 14, 9, 0.3, 1.2, "Fence")
    obstacles = [barrier("GateL", -1.6, 14, 1.2), barrier("GateR", 4.8, 14, 1.2), cone("Cone0", 6, 24), cone("Cone1", -2.5, 30),
                 parked("Teacher", -8, 34, 0, "ParkedCar2", night)]
    p.block("School", -24, 24, 46, 58, "tower", -1)
    for k in range(4):
        p.tree(f"Tree{k}", -20 + k * 13, 2)
    p.lamp("Lamp0", -12, 24, 1)
    out.append({"start": (1.6, -6, 0), "space": ((2.5, 33), 0), "obstacles": obstacles, "place": p, "minutes": None})

    # 3. A narrow high street: shops close on both sides, a loading box ahead.
    p = Place(314, 5, night)
    p.floor("Street", "Street", -5.5, 5.5, -10, 46)
    for side in (-1, 1):
        p.add(piece(f"Walk{side}", BOX, "Pavement", (side * 7.2, 0.07, 18), (3.4, 0.14, 56), shadows=False))
        for k in range(4):
            p.block(f"Shop{side}{k}", side * 9, side * 20, -8 + k * 14, -8 + k * 14 + 12, "shop", -side)
    obstacles = [parked("Van0", -3.8, 10, 0, "ParkedCar3", night), parked("Van1", 3.8, 18, 180, "ParkedCar0", night),
                 cone("Cone0", -1.8, 24), barrier("End", 0, 45, 9)]
    for k, z in enumerate([0, 16, 32]):
        p.lamp(f"Lamp{k}", 5.8 * (1 if k % 2 else -1), z, -1 if k % 2 else 1)
    out.append({"start": (0, -6, 0), "space": ((0, 35), 0), "obstacles": obstacles, "place": p, "minutes": 1})

    # 4. A coach park: angled across the far end, between two coaches.
    p = Place(315, 2, night)
    p.floor("Park", "CarPark", -28, 28, -10, 46)
    obstacles = [parked("Coach0", -8.5, 32, 0, "ParkedCar0", night, big=True), parked("Coach1", 8.5, 32, 0, "ParkedCar2", night, big=True),
                 cone("Cone0", -3, 16), cone("Cone1", 3.5, 22), pillar("Light", -14, 20, 5)]
    p.lines("Bay", -11.5, 32, 5, 5.0, 14, True)
    p.block("Terminal", -28, 28, 44, 58, "tower", -1)
    p.lamp("Lamp0", 14, 16, -1)
    out.append({"start": (0, -6, 0), "space": ((0, 32), 0), "obstacles": obstacles, "place": p, "minutes": None,
                "clock": (2, 29)})
    return out


def truck_layouts(dims, night):
    """Truck: a warehouse loading dock, a builder's yard, a container port, a farm barn, a narrow
    industrial alley."""
    out = []

    # 0. A loading dock: back the idea in nose first to the dock door between the others.
    p = Place(321, 2, night)
    p.floor("Apron", "Concrete", -26, 26, -10, 46)
    p.block("Warehouse", -26, 26, 36, 50, "shop", -1)
    p.add(piece("Dock", BOX, "Concrete", (0, 0.6, 35), (52, 1.2, 2.0), collider=True))
    obstacles = [parked(f"Lorry{k}", x, 27, 0, "ParkedCar3", night, big=True) for k, x in enumerate([-12, -6, 6, 12])]
    obstacles += [cone("Cone0", -3.2, 14), cone("Cone1", 3.2, 14)]
    p.lines("Dock", -9, 27, 7, 3.0, 12, True)
    for k, x in enumerate([-20, 20]):
        p.lamp(f"Lamp{k}", x, 14, 1 if x < 0 else -1)
    out.append({"start": (0, -6, 0), "space": ((0, 27.5), 0), "obstacles": obstacles, "place": p, "minutes": None})

    # 1. A builder's yard: heaps and pallets, the tipping bay at the back.
    p = Place(322, 4, night)
    p.floor("Yard", "Gravel", -26, 26, -10, 46)
    p.add(piece("Heap0", SPHERE, "Gravel", (-14, 0, 24), (10, 5, 10), collider=True))
    p.add(piece("Heap1", SPHERE, "Lawn", (14, 0, 12), (9, 4, 9), collider=True))
    obstacles = [barrier("Pallets0", -5, 18, 4), barrier("Pallets1", 5.5, 26, 4), cone("Cone0", 0, 10), cone("Cone1", -3.5, 30),
                 pillar("Crane", 6, 36, 6)]
    p.wall("BackWall", 0, 44, 40, 0.5, 3.0, "Wall")
    p.block("Office", -26, -12, 46, 56, "shop", -1)
    p.lamp("Lamp0", -20, 10, 1)
    out.append({"start": (0, -6, 0), "space": ((0, 36), 0), "obstacles": obstacles, "place": p, "minutes": 2})

    # 2. A container port: stacks make a maze, the space under the gantry.
    p = Place(323, 3, night)
    p.floor("Quay", "Asphalt", -30, 30, -10, 46)
    colours = ["AwningRed", "AwningBlue", "AwningGreen", "SignYellow"]
    for k, (x, z, h) in enumerate([(-12, 8, 2), (-12, 20, 3), (12, 14, 2), (12, 26, 1), (-6, 34, 2), (20, 36, 3)]):
        p.add(piece(f"Stack{k}", BOX, colours[k % 4], (x, h * 1.3, z), (2.5, h * 2.6, 12), collider=True))
    obstacles = [barrier("Lane0", -5, 16, 5, 90), barrier("Lane1", 5, 22, 5, 90), cone("Cone0", 0, 12)]
    p.add(piece("GantryL", BOX, "SignRed", (-5, 6, 36), (0.8, 12, 0.8)), piece("GantryR", BOX, "SignRed", (5, 6, 36), (0.8, 12, 0.8)),
          piece("GantryTop", BOX, "SignRed", (0, 12, 36), (11, 1, 1.2)))
    p.lamp("Lamp0", 16, 6, -1)
    out.append({"start": (0, -6, 0), "space": ((0, 36), 0), "obstacles": obstacles, "place": p, "minutes": 1})

    # 3. A farm barn: through the field gate, into the barn's open bay.
    p = Place(324, 4, night)
    p.floor("Track", "Gravel", -6, 6, -10, 30)
    p.floor("Field", "Lawn", -30, 30, 30, 46)
    p.wall("FenceL", -14, 14, 16, 0.3, 1.2, "Fence")
    p.wall("FenceR", 14, 14, 16, 0.3, 1.2, "Fence")
    p.add(piece("BarnBack", BOX, "Brick2", (0, 3, 43), (14, 6, 0.6), collider=True),
          piece("BarnL", BOX, "Brick2", (-6.8, 3, 36), (0.6, 6, 14), collider=True),
          piece("BarnR", BOX, "Brick2", (6.8, 3, 36), (0.6, 6, 14), collider=True),
          piece("BarnRoof", BOX, "RoofTiles", (0, 6.3, 36), (14.6, 0.4, 14.6)))
    obstacles = [barrier("GateL", -4.8, 14, 3.0), barrier("GateR", 4.8, 14, 3.0), cone("Cone0", 2, 22),
                 parked("Tractor", -4, 36, 0, "ParkedCar2", night)]
    for k in range(6):
        p.tree(f"Tree{k}", -26 + k * 10, 0, 1.2)
    out.append({"start": (0, -6, 0), "space": ((1.6, 36), 0), "obstacles": obstacles, "place": p, "minutes": None,
                "clock": (1, 59)})

    # 4. A narrow industrial alley between sheds, to the yard at its end.
    p = Place(325, 1, night)
    p.floor("Alley", "Asphalt", -5, 5, -10, 46)
    for side in (-1, 1):
        for k in range(3):
            p.add(piece(f"Shed{side}{k}", BOX, p.n("Warehouse"), (side * 10, 3.5, -2 + k * 15), (10, 7, 13), collider=True))
    obstacles = [barrier("Skip", -3.3, 12, 2.4, 90), cone("Cone0", 2.6, 20), parked("Van", 3.0, 6, 180, "ParkedCar4", night),
                 barrier("End", 0, 45, 9)]
    for k, z in enumerate([4, 24]):
        p.lamp(f"Lamp{k}", 4.6 * (1 if k else -1), z, -1 if k else 1)
    out.append({"start": (0, -6, 0), "space": ((0, 35), 0), "obstacles": obstacles, "place": p, "minutes": 2})
    return out


LAYOUTS = {0: car_layouts, 1: bus_layouts, 2: truck_layouts}


def layout_object(vtype, k, spec, dims, night):
    path = f"Layouts/Layout{k}"
    (bx, bz), yaw = spec["space"]
    y = spec.get("space_y", 0.0)
    sx, sz, syaw = spec["start"]
    place = spec["place"]
    start = obj("Start", [{"type": "CarLoader", "vehicleType": vtype,
                           "Car": [f"Parking{VEHICLE_TYPES[vtype]}{i}" for i in range(len(FLEET[vtype]))]}],
                position=[r3(sx), 0.6, r3(sz)])
    if syaw:
        start["rotation"] = [0, syaw, 0]
    countdown, clock_ui, clock_label = clock(path, *spec["clock"]) if spec.get("clock") else (None, None, None)
    assert not (countdown and spec["minutes"] is not None), "a layout has one clock"
    components = [manager(vtype, spec["minutes"], clock_label)] + ([countdown] if countdown else [])
    manager_obj = obj(MANAGER, components, tag="Manager", position=[r3(bx), r3(y), r3(bz)])
    bay = space(path, (bx, y, bz), yaw, dims, night)
    for o in spec["obstacles"]:
        for c in o["components"]:
            if c["type"] == "CollisionItemCar":
                c["AlarmLights"] = [f"{path}/Obstacles/{light}" for light in c["AlarmLights"]]
    kids = [start, manager_obj, bay, group("Obstacles", spec["obstacles"]), group("Place", place.items)]
    lights = place.lamp_lights()
    if lights:
        kids.append(lights)
    if clock_ui:
        kids.append(clock_ui)
    o = group(f"Layout{k}", kids)
    o["active"] = False
    return o


def fix_marking_paths(layout):
    """ParkRenderer names the layout's own bay marking."""
    mgr = next(c for c in layout["children"] if c["name"] == MANAGER)
    mgr["components"][0]["ParkRenderer"] = f"Layouts/{layout['name']}/ParkSpace/Marking"
    for bay in layout["children"]:
        if bay["name"] != "ParkSpace":
            continue
        for zone in bay["children"]:
            for c in zone.get("components", []):
                if c["type"] == "ParkingTrigger":
                    c["tManager"] = f"Layouts/{layout['name']}/{MANAGER}"
                if c["type"] == "TriggerFrontBack":
                    c["manager"] = f"Layouts/{layout['name']}/{MANAGER}"
    return layout


# -- the HUD and panels --------------------------------------------------------------------------------

def star_row(name, count):
    return obj(name, [rect(pos=(0, 85), size=(300, 90))], [
        obj(f"Star{i}", [rect(pos=(-95 * (count - 1) / 2 + 95 * i, 0), size=(84, 84)),
                         {"type": "Image", "color": [1, 0.82, 0.15, 1], "sprite": "star"}]) for i in range(count)
    ], active=False)


def parking_canvas(vtype):
    canvas = hud(False)
    # The parking HUD keeps the mission HUD's controls, dashboard and pause panel; its own panels
    # take the place of the park button, fuel, objective and mission finish.
    drop = {"ParkButton", "FuelButton", "FuelPanel", "Objective", "FinishPanel", "GameOverPanel", "OutOfFuel"}
    canvas["children"] = [c for c in canvas["children"] if c["name"] not in drop]
    for comp in canvas["components"]:
        if comp["type"] == "CanvasControl":
            for field in ("aiControl", "ParkButton", "FinishPanel", "GameOverPanel", "FuelPanel", "outofFuel",
                          "fuelLiters", "fuelFiyat", "fuelCountSlider", "fuelButton", "TimePrice", "NoDamagePrice",
                          "ToplamDolar", "notEnoughMoney"):
                comp.pop(field, None)
        if comp["type"] == "DrivingHud":
            for field in ("objectivePanel", "objectiveText", "routeArrow", "distanceText"):
                comp.pop(field, None)
    stop = next(c for c in canvas["children"] if c["name"] == "StopPanel")
    for b in stop["children"]:
        if b["name"] == "Menu":
            b["components"][2]["on_click"] = [call("SceneLoader", "LoadLevel", MENU_SCENE[vtype])]
    panel = lambda name, colour, kids, active=False: obj(name, [stretch(), {"type": "Image", "color": colour}], kids,
                                                         **({} if active else {"active": False}))
    success = "Canvas"
    parking_hud = [
        # Under the fuel gauge and the timer.
        obj("ParkInfo", [rect((0, BANNER_EDGE), (160, -100), (300, 48)), {"type": "Image", "color": [0.05, 0.05, 0.08, 0.7]}], [
            text("Title", f"{TYPE_WORD[vtype]} PARKING", pos=(-50, 0), size=(200, 48), font=18, color=(1, 0.85, 0.3, 1)),
            text("HitsLabel", "HITS", pos=(75, 0), size=(60, 48), font=16, color=(0.8, 0.8, 0.8, 1)),
            text("Hits", "0", pos=(122, 0), size=(40, 48), font=26),
        ]),
        obj("TimeLimit", [rect((0.5, BANNER_EDGE), (0, -40), (220, 64)), {"type": "Image", "color": [0.45, 0.05, 0.05, 0.85]}], [
            text("Text", "", size=(220, 64), font=38)], active=False),
        obj("HoldCountdown", [rect(pos=(0, 130), size=(300, 150)), {"type": "Image", "color": [0.05, 0.35, 0.1, 0.85]}], [
            text("Label", "HOLD IN THE BAY", pos=(0, 45), size=(300, 40), font=22),
            text("Count", "3", pos=(0, -15), size=(300, 80), font=64),
        ], active=False),
        button("HintButton", "?", [call(success, "ActiveHelper")], anchor=(1, 1), pos=(-440, -160), size=(80, 64),
               color=(0.9, 0.6, 0.1, 1)),
    ]
    # The parking HUD lies under the pause panel, so that its "?" is not pressed through it; the results lie over all, and over them the
    # hint, which the failure panel's HINT also opens.
    kids = canvas["children"]
    first_panel = next(i for i, o in enumerate(kids) if o["name"] == "StopPanel")
    canvas["children"] = kids[:first_panel] + parking_hud + kids[first_panel:] + [
        panel("ParkFinish", [0, 0.12, 0.05, 0.94], [
            text("Title", "PARKED!", pos=(0, 170), font=44, color=(1, 0.85, 0.3, 1)),
            obj("StarSlots", [rect(pos=(0, 85), size=(300, 90))], [
                obj(f"Slot{i}", [rect(pos=(-95 + 95 * i, 0), size=(84, 84)),
                                 {"type": "Image", "color": [0.25, 0.3, 0.28, 1], "sprite": "star"}]) for i in range(3)]),
            star_row("Stars1", 1), star_row("Stars2", 2), star_row("Stars3", 3),
            text("RewardLabel", "REWARD", pos=(-130, 10), size=(220, 44)),
            text("Reward", "0 $", pos=(130, 10), size=(220, 44), font=30, color=(0.5, 1, 0.5, 1)),
            # The reward goes to the "GameScore" balance.
            balance_badge("GameScore", pos=(320, 10), size=(130, 32), font=15),
            text("TimeLabel", "TIME", pos=(-130, -35), size=(220, 44)),
            text("Time", "00:00", pos=(130, -35), size=(220, 44)),
            text("BestLabel", "BEST", pos=(-130, -80), size=(220, 44)),
            text("Best", "00:00", pos=(130, -80), size=(220, 44), color=(1, 0.85, 0.3, 1)),
            button("Next", "NEXT", [call(success, "Continue")], pos=(-210, -170), color=(0.1, 0.6, 0.2, 1)),
            button("Retry", "RETRY", [call(success, "Retry")], pos=(0, -170)),
            button("Exit", "GARAGE", [call(success, "Exit")], pos=(210, -170), color=(0.5, 0.5, 0.55, 1)),
            text("Loading", "", pos=(0, -240), size=(300, 40), font=20),
        ]),
        panel("ParkFailed", [0.28, 0.02, 0.02, 0.92], [
            text("Title", "FAILED", pos=(0, 150), font=48),
            text("Why", "Too many hits, or the time ran out", pos=(0, 80), size=(600, 44)),
            button("Retry", "RETRY", [call(success, "Retry")], pos=(-210, -40), color=(0.1, 0.6, 0.2, 1)),
            button("Hint", "HINT", [call(success, "ActiveHelper")], pos=(0, -40), color=(0.9, 0.6, 0.1, 1)),
            button("Levels", "LEVELS", [call("SceneLoader", "LoadLevel", MENU_SCENE[vtype])], pos=(210, -40)),
            button("Exit", "GARAGE", [call(success, "Exit")], pos=(0, -130), color=(0.5, 0.5, 0.55, 1)),
        ]),
        # A dialog: its dimmed backdrop takes every touch, so the pause panel's buttons beside its box stay out of reach.
        obj("Hint", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.55]}], [
            obj("Box", [rect(pos=(0, -40), size=(640, 260)), {"type": "Image", "color": [0.05, 0.05, 0.1, 0.9]}]),
            text("Line0", "Follow the yellow arrow to the bay.", pos=(0, 50), size=(620, 40), font=22),
            text("Line1", "Drive in nose first and stop inside the lines.", pos=(0, 5), size=(620, 40), font=22),
            text("Line2", "Hold for 4 seconds. Four hits and you fail.", pos=(0, -40), size=(620, 40), font=22,
                 color=(1, 0.85, 0.3, 1)),
            button("Close", "OK", [call(success, "ActiveHelper")], pos=(0, -122), size=(160, 64)),
        ], active=False),
    ]
    # Success sits on the canvas, which stays active whichever panel is up.
    canvas["components"].append({"type": "Success", "LoadingTXT": "Canvas/ParkFinish/Loading", "cvControl": "Canvas",
                                 "garageName": GARAGE_SCENE, "vehicleType": vtype, "listName": MENU_SCENE[vtype]})
    return canvas


# -- the scene ----------------------------------------------------------------------------------------

def world(vtype, night):
    """What every layout shares: the ground, the walls round the world, hills and a skyline, the
    sea beyond them."""
    town = level_world.Town(330 + vtype, 2, night, {"road_length": 60})
    town.z0, town.z1 = -WORLD_HALF, WORLD_HALF + 12
    h = WORLD_HALF
    t = 4.0
    walls = [
        piece("WallW", BOX, "Wall", (-h - t / 2, 1.5, 6), (t, 3, 2 * h + 12 + 2 * t), collider=True),
        piece("WallE", BOX, "Wall", (h + t / 2, 1.5, 6), (t, 3, 2 * h + 12 + 2 * t), collider=True),
        piece("WallS", BOX, "Wall", (0, 1.5, -16 - t / 2), (2 * h, 3, t), collider=True),
        piece("WallN", BOX, "Wall", (0, 1.5, h + 12 + t / 2), (2 * h, 3, t), collider=True),
    ]
    return [
        piece("Ground", BOX, "Grass", (0, -0.5, 10), (400, 1, 400), collider=True),
        group("Edges", walls),
        town.horizon(),
        # The sea along the far side; the settings loader keeps or simplifies its shader.
        obj("Sea", [{"type": "MeshRenderer", "mesh": 3, "material": "Sea", "cast_shadows": False}],
            position=[0, -0.3, 210], scale=[900, 1, 180]),
    ]


def ai_car(k, night):
    """A computer-driven car by the far wall; its "Lights" are what the night switches on."""
    x = -30 + 60 * k
    return obj(f"AICar{k}", [{"type": "Rigidbody", "is_kinematic": True}, {"type": "BoxCollider", "size": [1.8, 1.4, 4.0]},
                             {"type": "OpenAILight", "light": f"AICar{k}/Lights"}],
               [group("Shape", level_world.car_body(f"ParkedCar{k + 1}", night)),
                obj("Lights", children=[obj(f"Lamp{i}", [{"type": "Light", "light_type": 2, "color": [1, 0.95, 0.85, 1],
                                                          "intensity": 3, "range": 30, "spot_angle": 60}],
                                            position=[(i * 2 - 1) * 0.6, 0, 2.1], rotation=[8, 0, 0]) for i in range(2)],
                    **({} if night else {"active": False}))],
               position=[x, 0.7, WORLD_HALF + 6], rotation=[0, 180, 0])


def parking_scene(vtype, night):
    dims = type_dims(vtype)
    sky = level_world.sky(3, night)
    layouts = [fix_marking_paths(layout_object(vtype, k, spec, dims, night))
               for k, spec in enumerate(LAYOUTS[vtype](dims, night))]
    assert len(layouts) == LEVELS_PER_TYPE
    objects = [
        truck_cam(TYPE_PRESET[vtype], sky["horizon"]),
        obj("Sun", [{"type": "Light", "light_type": 0, "color": sky["color"], "intensity": sky["intensity"], "shadows": True}],
            rotation=sky["rotation"]),
        obj("LevelLoader", [{"type": "LevelLoader", "vehicleType": vtype,
                             "Levels": [f"Layouts/Layout{k}" for k in range(len(layouts))]}]),
        obj("Layouts", children=layouts),
        # The horn's source: the HUD takes it from the object tagged "AIControl".
        obj("HornSource", [{"type": "AudioSource", "clip": "horn_0"}], tag="AIControl"),
        obj("AdsManager", [
            {"type": "AdsGecis", "id_Android": "level-interstitial"},
            {"type": "BannerReklam", "idAndroid": "level-banner"},
            {"type": "AdsManager", "adsGecis": "AdsManager", "bannerReklam": "AdsManager"},
        ]),
        obj("SceneLoader", [{"type": "MainMenu2"}]),
        obj("Ambient", [{"type": "AudioSource", "clip": "ambient_night" if night else "ambient_city", "loop": True,
                         "play_on_awake": True, "volume": 0.4}]),
        # The sun by the stored sun mode, the ambient sound and the sea's quality by the settings.
        obj("LevelSettings", [{"type": "SetlightSetting", "sunLight": "Sun"},
                              {"type": "SettingsLoader", "AmbiantSound": "Ambient", "Sea": "Sea"}]),
        # Computer-driven cars waiting at the world's edge, their lamps lit by night.
    ] + [ai_car(k, night) for k in range(2)] + [
        parking_canvas(vtype),
    ] + world(vtype, night)
    templates = [fleet_template(vtype, i, night) for i in range(len(FLEET[vtype]))]
    return {"objects": objects, "templates": templates}


def builder(vtype, night):
    return lambda: parking_scene(vtype, night)


SCENES = [(scene[vtype], f"parking_{VEHICLE_TYPES[vtype].lower()}_{'night' if night else 'day'}.json", builder(vtype, night))
          for vtype in range(3) for scene, night in ((DAY_SCENE, False), (NIGHT_SCENE, True))]
