"""The garage ("Garage Bus"): a showroom hall with a turntable, the car selector with its repair
and performance shops on one object, the track selection, and the garage cameras."""
from make_levels import balance_badge, call, obj, rect, stretch, text
from make_levels import call, obj, rect, stretch, text
import race_cars

BUTTON_BLUE = (0.16, 0.45, 0.85, 1)
BUTTON_GREEN = (0.15, 0.7, 0.3, 1)
BUTTON_ORANGE = (0.9, 0.6, 0.1, 1)
BUTTON_GREY = (0.35, 0.37, 0.42, 1)
PANEL = (0.06, 0.07, 0.1, 0.82)
GOLD = (1, 0.85, 0.3, 1)

SHOP = "Garage"  # the object holding CarSelector, CarRepairSystem and PerformanceTuning
UI = "Canvas"

# The cars on show, from the one table the tracks share: name, key prefix, price, base stats
# (torque N·m, horse power, brake torque N·m) and repair prices for light, medium and heavy damage.
CARS = [(c["name"], c["CarName"], c["price"], (c["Torque"], c["HorsePower"], c["BrakeTorque"]), c["repair"])
        for c in race_cars.RACE_CARS]
# Upgrade levels per category: (price, bonus); the bonus of the fitted level alone is added.
ENGINE_LEVELS, TURBO_LEVELS, BRAKE_LEVELS = race_cars.ENGINE_LEVELS, race_cars.TURBO_LEVELS, race_cars.BRAKE_LEVELS
# The stat bars' ranges: torque, horse power, brake torque.
STAT_RANGES = [("TORQUE", 700), ("POWER", 500), ("BRAKES", 3600)]

TRACKS = [
    ("CITY CIRCUIT", "Track1", 10000, "star"),
    ("COAST RING", "Track2", 20000, "circle"),
    ("MOUNTAIN LOOP", "Track3", 30000, "arrow2"),
]


def r(v):
    return round(v, 3)


def part(name, pos, scale, material, mesh=0, rotation=None):
    o = obj(name, [{"type": "MeshRenderer", "mesh": mesh, "material": material}],
            position=[r(v) for v in pos], scale=[r(v) for v in scale])
    if rotation:
        o["rotation"] = list(rotation)
    return o


# (length, width, body bottom, body height, cabin from z0 to z1 as fractions of the length,
# cabin height, wheel size, paint)
LOOKS = [
    (3.9, 1.75, 0.3, 0.62, (-0.42, 0.2), 0.62, 0.64, "SignRed"),       # hatchback: tall cabin to the tail
    (4.4, 1.9, 0.22, 0.5, (-0.22, 0.18), 0.42, 0.68, "SignYellow"),    # sports car: low, short cabin
    (4.7, 1.95, 0.45, 0.8, (-0.45, 0.22), 0.72, 0.82, "AwningGreen"),  # SUV: high, long cabin
    (5.3, 1.95, 0.42, 0.78, (0.02, 0.35), 0.7, 0.8, "SignBlue"),       # pickup: cab in front of a bed
]


def garage_car_model(i):
    """Display model of garage car i, standing on y = 0 and facing +z."""
    length, width, bottom, height, (c0, c1), cabin_h, wheel, paint = LOOKS[i]
    top = bottom + height
    half = length / 2
    kids = [
        part("Body", (0, bottom + height / 2, 0), (width, height, length), paint),
        part("Cabin", (0, top + cabin_h / 2, (c0 + c1) / 2 * length), (width * 0.86, cabin_h, (c1 - c0) * length), paint),
        part("Windscreen", (0, top + cabin_h * 0.5, c1 * length + 0.01), (width * 0.78, cabin_h * 0.8, 0.04), "Glass"),
        part("RearScreen", (0, top + cabin_h * 0.5, c0 * length - 0.01), (width * 0.74, cabin_h * 0.7, 0.04), "Glass"),
        part("SideGlassL", (-width * 0.43 - 0.01, top + cabin_h * 0.55, (c0 + c1) / 2 * length),
             (0.04, cabin_h * 0.6, (c1 - c0) * length * 0.86), "Glass"),
        part("SideGlassR", (width * 0.43 + 0.01, top + cabin_h * 0.55, (c0 + c1) / 2 * length),
             (0.04, cabin_h * 0.6, (c1 - c0) * length * 0.86), "Glass"),
        part("Grille", (0, bottom + height * 0.45, half + 0.01), (width * 0.5, height * 0.35, 0.04), "Trim"),
        part("HeadLightL", (-width * 0.36, bottom + height * 0.7, half + 0.01), (width * 0.2, 0.12, 0.04), "HeadLight"),
        part("HeadLightR", (width * 0.36, bottom + height * 0.7, half + 0.01), (width * 0.2, 0.12, 0.04), "HeadLight"),
        part("TailLightL", (-width * 0.38, bottom + height * 0.72, -half - 0.01), (width * 0.16, 0.12, 0.04), "TailLight"),
        part("TailLightR", (width * 0.38, bottom + height * 0.72, -half - 0.01), (width * 0.16, 0.12, 0.04), "TailLight"),
        part("FrontBumper", (0, bottom + 0.1, half + 0.05), (width * 1.02, 0.2, 0.14), "Trim"),
        part("RearBumper", (0, bottom + 0.1, -half - 0.05), (width * 1.02, 0.2, 0.14), "Trim"),
    ]
    if i == 1:  # the sports car's wing
        kids += [part("Wing", (0, top + 0.3, -half + 0.25), (width * 0.95, 0.06, 0.35), "Trim"),
                 part("WingPostL", (-width * 0.3, top + 0.14, -half + 0.25), (0.06, 0.28, 0.12), "Trim"),
                 part("WingPostR", (width * 0.3, top + 0.14, -half + 0.25), (0.06, 0.28, 0.12), "Trim")]
    if i == 2:  # the SUV's roof rails and spare wheel
        kids += [part("RailL", (-width * 0.36, top + cabin_h + 0.05, (c0 + c1) / 2 * length), (0.06, 0.1, (c1 - c0) * length * 0.9), "Chrome"),
                 part("RailR", (width * 0.36, top + cabin_h + 0.05, (c0 + c1) / 2 * length), (0.06, 0.1, (c1 - c0) * length * 0.9), "Chrome"),
                 part("Spare", (0, bottom + height * 0.6, -half - 0.15), (0.25, wheel * 0.9, wheel * 0.9), "Trim", mesh=4,
                      rotation=[0, 90, 0])]
    if i == 3:  # the pickup's open bed
        bed0, bed1 = -half, c0 * length
        kids += [part("BedFloor", (0, top + 0.02, (bed0 + bed1) / 2), (width * 0.9, 0.04, bed1 - bed0 - 0.1), "Trim"),
                 part("BedWallL", (-width / 2 + 0.05, top + 0.2, (bed0 + bed1) / 2), (0.1, 0.4, bed1 - bed0), paint),
                 part("BedWallR", (width / 2 - 0.05, top + 0.2, (bed0 + bed1) / 2), (0.1, 0.4, bed1 - bed0), paint),
                 part("Tailgate", (0, top + 0.2, bed0 + 0.05), (width, 0.4, 0.1), paint),
                 part("BedFront", (0, top + 0.2, bed1 - 0.05), (width, 0.4, 0.1), paint)]
    axle = half - max(0.7, length * 0.18)
    for k, (x, z) in enumerate([(-1, axle), (1, axle), (-1, -axle), (1, -axle)]):
        wx = x * (width / 2 - 0.05)
        kids.append(part(f"Wheel{k}", (wx, wheel / 2, z), (0.26, wheel, wheel), "Trim", mesh=4))
        hub = part(f"Hub{k}", (wx + x * 0.12, wheel / 2, z), (0.04, wheel * 0.55, wheel * 0.55), "Chrome", mesh=4)
        # Five spokes and a centre cap on the rim, in its own unit frame.
        hub["children"] = [part(f"Spoke{n}", (x * 0.6, 0, 0), (0.5, 0.12, 0.9), "Trim", rotation=[36 * n, 0, 0])
                           for n in range(5)] + [part("Cap", (x * 0.7, 0, 0), (0.4, 0.2, 0.2), "Chrome", mesh=4)]
        kids.append(hub)
    kids += garage_car_trim(i, length, width, bottom, height, top, wheel, axle, paint)
    return obj(f"Car{i}", children=kids, active=(i == 0))


def garage_car_trim(i, length, width, bottom, height, top, wheel, axle, paint):
    """Arches over the wheels, sills, rounded top edges, door lines and handles, mirrors."""
    half = length / 2
    c0, c1 = LOOKS[i][4]
    kids = []
    for s, side in ((-1, "L"), (1, "R")):
        x = s * (width / 2 + 0.006)
        for k, z in enumerate((axle, -axle)):
            arch_top = wheel + 0.06
            kids.append(part(f"Well{side}{k}", (x, (bottom + arch_top) / 2, z), (0.01, arch_top - bottom, wheel + 0.12), "Trim"))
            kids.append(part(f"Arch{side}{k}", (x + s * 0.01, arch_top + 0.025, z), (0.03, 0.05, wheel * 0.7), paint))
            for e, sign in (("F", 1), ("B", -1)):
                kids.append(part(f"Arch{e}{side}{k}", (x + s * 0.01, arch_top - 0.09, z + sign * (wheel / 2 + 0.02)),
                                 (0.03, 0.05, 0.3), paint, rotation=[sign * 55, 0, 0]))
        kids.append(part(f"Sill{side}", (x, bottom + 0.04, 0), (0.02, 0.08, length - 2 * (length / 2 - axle) - wheel - 0.2), "Trim"))
        kids.append(part(f"Bevel{side}", (s * width / 2, top, 0), (0.12, 0.12, length - 0.1), paint, rotation=[0, 0, 45]))
        kids.append(part(f"DoorLine{side}", (x, bottom + height * 0.5, c1 * length - 0.05), (0.01, height * 0.85, 0.015), "Trim"))
        kids.append(part(f"Handle{side}", (x + s * 0.005, bottom + height * 0.8, c1 * length - 0.35), (0.015, 0.04, 0.14), "Chrome"))
        kids.append(part(f"Mirror{side}", (s * (width / 2 + 0.09), top + 0.08, c1 * length - 0.1), (0.14, 0.1, 0.1), paint))
    kids += [part("BevelNose", (0, top, half), (width - 0.1, 0.12, 0.12), paint, rotation=[45, 0, 0]),
             part("BevelTail", (0, top, -half), (width - 0.1, 0.12, 0.12), paint, rotation=[45, 0, 0]),
             part("Plate", (0, bottom + 0.22, half + 0.125), (0.5, 0.11, 0.02), "Chrome"),
             part("PlateRear", (0, bottom + 0.3, -half - 0.015), (0.5, 0.11, 0.02), "Chrome")]
    return kids


def damage_marks(i):
    """Dents and scratches drawn on car i, shown while the repair panel is up."""
    length, width, bottom, height = LOOKS[i][:4]
    return obj(f"Damage{i}", children=[
        part("DentL", (-width / 2 - 0.015, bottom + height * 0.5, length * 0.2), (0.03, height * 0.5, length * 0.22), "Trim"),
        part("ScratchR", (width / 2 + 0.015, bottom + height * 0.65, -length * 0.15), (0.03, 0.06, length * 0.35), "Concrete"),
        part("CrackedLamp", (width * 0.36, bottom + height * 0.7, length / 2 + 0.03), (width * 0.2, 0.12, 0.03), "Trim"),
    ], active=False)


def hall():
    """Floor, walls, a ceiling of light panels, pillars and a red stripe: the showroom hall."""
    kids = [
        part("Floor", (0, -0.05, 0), (40, 0.1, 40), "Concrete"),
        part("FloorMat", (0, 0.001, 0), (12, 0.002, 12), "Warehouse"),
        part("BackWall", (0, 4, 12), (40, 8, 0.4), "Wall"),
        part("LeftWall", (-14, 4, 0), (0.4, 8, 40), "Wall"),
        part("RightWall", (14, 4, 0), (0.4, 8, 40), "Wall"),
        part("FrontWall", (0, 4, -16), (40, 8, 0.4), "Wall"),
        part("Stripe", (0, 1.2, 11.78), (40, 0.35, 0.05), "CanopyBand"),
        part("StripeL", (-13.78, 1.2, 0), (0.05, 0.35, 40), "CanopyBand"),
        part("StripeR", (13.78, 1.2, 0), (0.05, 0.35, 40), "CanopyBand"),
        part("Ceiling", (0, 8, 0), (40, 0.2, 40), "RoofFlat"),
        part("SignBoard", (0, 3.9, 11.75), (8, 1.4, 0.1), "SignBlue"),
        part("SignLight", (0, 3.9, 11.68), (7.4, 0.2, 0.05), "PartLightBar"),
        part("ToolBench", (-10, 0.5, 9), (4, 1, 1.2), "LampPole"),
        part("ToolBoard", (-10, 2.4, 11.75), (4, 2, 0.1), "Warehouse"),
        part("TyreStack0", (10, 0.35, 9.5), (0.7, 0.7, 0.7), "Trim", mesh=4, rotation=[0, 0, 90]),
        part("TyreStack1", (10, 0.85, 9.5), (0.7, 0.7, 0.7), "Trim", mesh=4, rotation=[0, 0, 90]),
        part("TyreStack2", (11, 0.35, 9.5), (0.7, 0.7, 0.7), "Trim", mesh=4, rotation=[0, 0, 90]),
    ]
    for k, x in enumerate([-9, -3, 3, 9]):
        for j, z in enumerate([-6, 2, 8]):
            kids.append(part(f"LightPanel{k}{j}", (x, 7.85, z), (3, 0.08, 0.8), "PartLightBar"))
    for k, (x, z) in enumerate([(-7, 11), (7, 11), (-13, -6), (13, -6)]):
        kids.append(part(f"Pillar{k}", (x, 4, z), (0.8, 8, 0.8), "Concrete"))
    return obj("Hall", children=kids)


def lights():
    return [
        obj("Directional Light", [{"type": "Light", "intensity": 0.8, "shadows": True}], rotation=[50, -30, 0]),
        # Spots over the turntable turn toward the car as a designer's rig would.
        obj("LightRig", [{"type": "CameraController", "FollowIntensity": 2}], [
            obj("SpotL", [{"type": "Light", "light_type": 2, "intensity": 3, "range": 14, "spot_angle": 50},
                          {"type": "LookTarget", "Target": "CarStand/LookAt", "SmoothTime": 3}], position=[-5, 6, -3]),
            obj("SpotR", [{"type": "Light", "light_type": 2, "intensity": 3, "range": 14, "spot_angle": 50},
                          {"type": "LookTarget", "Target": "CarStand/LookAt", "SmoothTime": 3}], position=[5, 6, -3]),
        ]),
        obj("HallLightA", [{"type": "Light", "light_type": 1, "intensity": 1.6, "range": 16, "color": [1, 0.96, 0.9, 1]}], position=[-6, 6, 4]),
        obj("HallLightB", [{"type": "Light", "light_type": 1, "intensity": 1.6, "range": 16, "color": [1, 0.96, 0.9, 1]}], position=[6, 6, 4]),
        obj("Glow", [{"type": "Light", "light_type": 1, "intensity": 1.2, "range": 8, "color": [0.6, 0.75, 1, 1]}], position=[0, 3, -4]),
    ]


def turntable():
    cars = [garage_car_model(i) for i in range(len(CARS))]
    damage = [damage_marks(i) for i in range(len(CARS))]
    for car, marks in zip(cars, damage):
        car["children"].append(marks)
    return obj("CarStand", [], [
        part("Base", (0, 0.05, 0), (6.4, 0.1, 6.4), "Turntable", mesh=1),
        part("Ring", (0, 0.02, 0), (6.9, 0.04, 6.9), "Chrome", mesh=1),
        obj("Table", [{"type": "CarContainerAnimation", "RotationIntensity": 0.3}], [
            part("Top", (0, 0.12, 0), (6, 0.05, 6), "Turntable", mesh=1),
            obj("Cars", children=cars, position=[0, 0.15, 0]),
        ]),
        obj("LookAt", position=[0, 0.9, 0]),
    ], tag="Player")


def cameras():
    return [
        obj("Main Camera", [
            {"type": "Camera", "field_of_view": 45, "far_clip": 200, "background": [0.08, 0.09, 0.12, 1]},
            {"type": "GarageCamera", "target": "CarStand/LookAt", "cameraMoveSpeed": 1.2,
             "camPosition": [[0, 2.4, -8.5], [5.5, 1.4, -4.5], [-4.5, 4.2, -5.5], [0, 1.2, 7.5]]},
            {"type": "CameraZoom"},
            {"type": "BloomEffect", "enabled": False, "threshold": 0.6, "intensity": 1.1},
            {"type": "CameraLoadOptions", "Bloom": "Main Camera"},
            # Dragging on the free part of the screen orbits round the car (DragCamera switches it).
            {"type": "CameraMove", "distance": 8.5, "minDistance": 6, "maxDistance": 11, "pinchSpeed": 2,
             "xSpeed": 12, "ySpeed": 6, "yMinLimit": 5, "yMaxLimit": 40},
        ], tag="Camera4", position=[0, 2.4, -8.5]),
        # The 360° view: a camera of its own that the mouse turns round the car, with a hint.
        obj("View360", [
            {"type": "CameraMovement", "cam": "View360/Camera", "target": "CarStand/LookAt",
             "distanceToTarget": 7.5, "distanceToTargety": 1.2, "distanceToTargetx": 0},
            {"type": "Anim360D", "Image360D": "Canvas/View360Hint"},
        ], [obj("Camera", [{"type": "Camera", "field_of_view": 45, "far_clip": 200, "depth": 1,
                                     "background": [0.08, 0.09, 0.12, 1]}])], active=False),
    ]


def gbutton(name, label, calls, pos, size=(200, 64), color=BUTTON_BLUE, anchor=(0.5, 0.5), font=24, active=True):
    o = obj(name, [rect(anchor, pos, size), {"type": "Image", "color": list(color), "sprite": "button"},
                   {"type": "Button", "on_click": calls}],
            [text("Label", label, size=size, font=font)])
    if not active:
        o["active"] = False
    return o


def arrow(name, left, calls, pos, size=(80, 80)):
    return obj(name, [rect(pos=pos, size=size), {"type": "Image", "color": [0.9, 0.9, 0.95, 0.9], "sprite": "circle"},
                      {"type": "Button", "on_click": calls}],
               [text("Label", "<" if left else ">", size=size, font=40, color=(0.1, 0.1, 0.15, 1))])


def panel_box(name, pos, size, children, anchor=(0.5, 0.5), active=True, color=PANEL):
    o = obj(name, [rect(anchor, pos, size), {"type": "Image", "color": list(color), "sprite": "panel"}], children)
    if not active:
        o["active"] = False
    return o


def stat_bar(name, label, top, max_value, x=0, width=240):
    """A stat bar: a slider whose Fill child shows its value over the range."""
    return [text(f"{name}Label", label, pos=(x - width / 2 - 60, top), size=(110, 30), font=18, color=(0.8, 0.82, 0.9, 1)),
            obj(name, [rect(pos=(x + 10, top), size=(width, 20)),
                       {"type": "Image", "color": [0.15, 0.15, 0.18, 1], "sprite": "slider_back"},
                       {"type": "Slider", "min_value": 0, "max_value": max_value, "value": 0, "interactable": False}],
                [obj("Fill", [rect(size=(width, 20)), {"type": "Image", "color": [0.95, 0.55, 0.1, 1], "sprite": "slider_fill"}])])]


def shop(op, arg=None, component=None):
    c = call(SHOP, op, arg)
    if component:
        c["component"] = component  # the three shops on the object share some operation names
    return c


def show(path, on):
    return call(path, "SetActive", on)


def car_panel():
    p = f"{UI}/CarPanel"
    stats = []
    for k, top in enumerate([-40, -80, -120]):
        stats += stat_bar(["Torque", "Power", "Brakes"][k], STAT_RANGES[k][0], top, STAT_RANGES[k][1], x=40)
    right = dict(anchor=(1, 1), size=(190, 58))
    return obj("CarPanel", [stretch()], [
        panel_box("Info", (240, -10), (420, 300), [
            text("CarName", "", pos=(0, 110), size=(400, 50), font=34),
            text("State", "Locked", pos=(-70, 60), size=(130, 30), font=20, color=GOLD),
            text("Price", "", pos=(90, 60), size=(200, 36), font=28, color=GOLD),
            text("StatsTitle", "PERFORMANCE", pos=(0, 5), size=(400, 30), font=18, color=(0.6, 0.62, 0.7, 1)),
        ] + stats, anchor=(0, 0.5)),
        arrow("Previous", True, [shop("Previous")], pos=(-320, 70)) | {"components": [
            rect((0.5, 0), (-320, 70), (80, 80)), {"type": "Image", "color": [0.9, 0.9, 0.95, 0.9], "sprite": "circle"},
            {"type": "Button", "on_click": [shop("Previous")]}]},
        arrow("Next", False, [shop("Next")], pos=(320, 70)) | {"components": [
            rect((0.5, 0), (320, 70), (80, 80)), {"type": "Image", "color": [0.9, 0.9, 0.95, 0.9], "sprite": "circle"},
            {"type": "Button", "on_click": [shop("Next")]}]},
        gbutton("Buy", "BUY", [shop("BuyFunc")], (-115, 70), color=BUTTON_GREEN, anchor=(0.5, 0), size=(210, 68)),
        gbutton("Select", "SELECT", [shop("SelectFunc")], (-115, 70), color=BUTTON_GREEN, anchor=(0.5, 0), size=(210, 68),
                active=False),
        gbutton("Upgrade", "UPGRADE", [show(p, False), show(f"{UI}/PerformancePanel", True)], (115, 70),
                color=BUTTON_ORANGE, anchor=(0.5, 0), size=(210, 68)),
        gbutton("Race", "RACE", [shop("BackFunc"), show(p, False), show(f"{UI}/TrackPanel", True)], (-115, -130), color=BUTTON_GREEN, **right),
        gbutton("Views", "VIEW", [call("Main Camera", "NextTarget")], (-115, -200), **right),
        gbutton("View360", "360°", [show(p, False), show(f"{UI}/TopBar", False), show("View360", True),
                                     show(f"{UI}/Close360", True)], (-115, -270), **right),
    ])


def shift(o, dy):
    o = dict(o)
    comps = [dict(c) for c in o["components"]]
    for c in comps:
        if c["type"] == "RectTransform":
            x, y = c["anchored_position"]
            c["anchored_position"] = [x, y + dy]
    o["components"] = comps
    return o


def top_bar():
    return obj("TopBar", [stretch()], [
        obj("Bar", [rect((0.5, 1), (0, -36), (2400, 72)), {"type": "Image", "color": [0.03, 0.04, 0.06, 0.85]}]),
        gbutton("Menu", "< MENU", [call("SceneLoader", "LoadLevel", "MainMenu")], (100, -36), size=(170, 54),
                color=BUTTON_GREY, anchor=(0, 1)),
        text("Title", "GARAGE", anchor=(0.5, 1), pos=(0, -36), size=(260, 60), font=40),
        balance_badge("Money", anchor=(1, 1), pos=(-285, -36), size=(110, 34), font=18),
        text("Money", "0 $", anchor=(1, 1), pos=(-130, -36), size=(200, 50), font=28, color=GOLD),
    ])


def repair_panel():
    p = f"{UI}/RepairPanel"
    return panel_box("RepairPanel", (0, 150), (560, 250), [
        text("Title", "YOUR CAR IS DAMAGED", pos=(0, 90), size=(520, 50), font=30, color=(1, 0.45, 0.35, 1)),
        text("Hint", "Repair it before you race", pos=(0, 50), size=(520, 30), font=20, color=(0.8, 0.82, 0.9, 1)),
        text("PriceLabel", "REPAIR COST", pos=(-120, 5), size=(220, 34), font=20),
        text("Price", "0", pos=(120, 5), size=(220, 40), font=30, color=GOLD),
        balance_badge("Money", pos=(-120, -35), size=(110, 30), font=17),
        text("Money", "0", pos=(120, -35), size=(220, 40), font=26),
        gbutton("Repair", "REPAIR", [shop("Repair")], (-110, -90), color=BUTTON_GREEN),
        gbutton("Back", "LATER", [shop("Back", component="CarRepairSystem"), show(f"{UI}/CarPanel", True)], (110, -90), color=BUTTON_GREY),
    ], anchor=(0.5, 0), active=False)


def performance_panel():
    """A tall, narrow panel at the left, clear of the car on the turntable: each row a thumb high,
    the stat bars (readouts) below the controls and clear of them."""
    p = f"{UI}/PerformancePanel"
    bars = []
    for k, top in enumerate([-10, -50, -90]):
        bars += stat_bar(["Torque", "Power", "Brakes"][k], STAT_RANGES[k][0], top, STAT_RANGES[k][1], x=50, width=180)
    return obj("PerformancePanel", [stretch()], [
        panel_box("Box", (196, -26), (360, 500), [
            text("Title", "PERFORMANCE", pos=(0, 215), size=(320, 44), font=28),
            arrow("PreviousCategory", True, [shop("PreviousCategory")], pos=(-130, 150), size=(64, 64)),
            obj("PreviousImage", [rect(pos=(-60, 150), size=(40, 40)), {"type": "Image", "color": [1, 1, 1, 0.35], "sprite": "circle"}]),
            obj("CategoryImage", [rect(pos=(0, 150), size=(64, 64)), {"type": "Image", "color": list(GOLD), "sprite": "star"}]),
            obj("NextImage", [rect(pos=(60, 150), size=(40, 40)), {"type": "Image", "color": [1, 1, 1, 0.35], "sprite": "arrow2"}]),
            arrow("NextCategory", False, [shop("NextCategory")], pos=(130, 150), size=(64, 64)),
            text("CategoryHint", "ENGINE  ·  TURBO  ·  BRAKES", pos=(0, 100), size=(320, 26), font=16, color=(0.7, 0.72, 0.8, 1)),
            arrow("PreviousLevel", True, [shop("PreviousLevel")], pos=(-130, 45), size=(64, 64)),
            text("Level", "Level 1", pos=(-48, 45), size=(92, 40), font=22),
            text("Price", "", pos=(48, 45), size=(92, 40), font=20, color=GOLD),
            arrow("NextLevel", False, [shop("NextLevel")], pos=(130, 45), size=(64, 64)),
        ] + bars + [
            balance_badge("Money", pos=(-100, -140), size=(100, 30), font=16),
            text("Money", "0 $", pos=(50, -140), size=(180, 36), font=22, color=GOLD),
            gbutton("Buy", "BUY", [shop("BuyPerformance")], (-85, -205), size=(160, 64), color=BUTTON_GREEN),
            gbutton("Fit", "FIT", [shop("FitPerformance")], (-85, -205), size=(160, 64), color=BUTTON_ORANGE, active=False),
            gbutton("Back", "BACK", [show(p, False), show(f"{UI}/CarPanel", True)], (85, -205), size=(160, 64),
                    color=BUTTON_GREY),
        ], anchor=(0, 0.5)),
    ], active=False)


def track_panel():
    p = f"{UI}/TrackPanel"
    return obj("TrackPanel", [stretch(), {"type": "Image", "color": [0.02, 0.03, 0.05, 0.55]}], [
        panel_box("Box", (0, -10), (760, 430), [
            text("Title", "CHOOSE A TRACK", pos=(0, 180), size=(600, 48), font=32),
            obj("Picture", [rect(pos=(0, 60), size=(300, 160)), {"type": "Image", "color": [0.1, 0.35, 0.2, 1], "sprite": "panel"}], [
                obj("Image", [rect(size=(110, 110)), {"type": "Image", "color": [1, 1, 1, 0.9], "sprite": "star"}]),
            ]),
            arrow("Previous", True, [call("Tracks", "Previous")], pos=(-260, 60)),
            arrow("Next", False, [call("Tracks", "Next")], pos=(260, 60)),
            text("Name", "", pos=(0, -45), size=(600, 44), font=30),
            text("State", "Locked", pos=(-170, -90), size=(200, 34), font=22, color=GOLD),
            text("Price", "", pos=(0, -90), size=(200, 36), font=26, color=GOLD),
            text("BestLabel", "BEST", pos=(150, -90), size=(80, 30), font=18, color=(0.7, 0.72, 0.8, 1)),
            text("Best", "0", pos=(220, -90), size=(80, 34), font=24),
            text("BestLapLabel", "BEST LAP", pos=(135, -121), size=(110, 26), font=16, color=(0.7, 0.72, 0.8, 1)),
            text("BestLap", "-:--.--", pos=(235, -121), size=(100, 26), font=20),
            gbutton("Buy", "BUY", [call("Tracks", "BuyFunc")], (-120, -172), color=BUTTON_GREEN),
            gbutton("Select", "RACE", [call("Tracks", "SelectFunc")], (-120, -172), color=BUTTON_GREEN, active=False),
            gbutton("Back", "BACK", [show(p, False), show(f"{UI}/CarPanel", True)], (120, -172), color=BUTTON_GREY),
            text("Money", "0 $", anchor=(1, 1), pos=(-90, -30), size=(160, 36), font=22, color=GOLD),
            # Tracks are bought with "Money": its mark under the balance, which the price is in too.
            balance_badge("Money", anchor=(1, 1), pos=(-90, -62), size=(110, 28), font=15),
        ]),
        not_money("NotMoney", [show(f"{p}/NotMoney", False), call("Tracks", "Back")]),
    ], active=False)


def not_money(name, close_calls):
    return panel_box(name, (0, 0), (480, 220), [
        text("Title", "NOT ENOUGH MONEY", pos=(0, 55), size=(440, 50), font=30, color=(1, 0.45, 0.35, 1)),
        text("Hint", "Win races to earn more", pos=(0, 10), size=(440, 30), font=20, color=(0.8, 0.82, 0.9, 1)),
        gbutton("Close", "OK", close_calls, (0, -60), size=(180, 60)),
    ], color=(0.1, 0.05, 0.05, 0.96), active=False)


def canvas():
    kids = [
        # Pressing the free part of the screen lets the camera orbit while held.
        obj("DragArea", [stretch(), {"type": "Image", "color": [0, 0, 0, 0]},
                         {"type": "PressEvents", "on_down": [call("CameraDrag", "EnableDrag", True)],
                          "on_up": [call("CameraDrag", "EnableDrag", False)]}]),
        top_bar(),
        car_panel(),
        repair_panel(),
        performance_panel(),
        track_panel(),
        # The shops switch the blur by the object's first component, so the image comes first.
        obj("Blur", [{"type": "Image", "color": [0, 0, 0, 0.55], "enabled": False}, stretch()]),
        not_money("NotMoney", [show(f"{UI}/NotMoney", False), shop("NotMoneyBack", component="CarSelector")]),
        not_money("UpgradeNotMoney", [show(f"{UI}/UpgradeNotMoney", False), shop("NotMoneyBack", component="PerformanceTuning")]),
        obj("View360Hint", [rect((0.5, 0), (0, 140), (520, 60)), {"type": "Image", "color": [0.03, 0.04, 0.06, 0.8], "sprite": "panel"}],
            [text("Label", "DRAG TO LOOK AROUND", size=(520, 60), font=24)], active=False),
        gbutton("Close360", "BACK", [show("View360", False), show(f"{UI}/View360Hint", False), show(f"{UI}/Close360", False), show(f"{UI}/CarPanel", True),
                                     show(f"{UI}/TopBar", True)], (100, -40), anchor=(0, 1), size=(170, 56),
                color=BUTTON_GREY, active=False),
    ]
    return obj("Canvas", [{"type": "Canvas"}], kids)


def selector_components():
    cp, pp = f"{UI}/CarPanel", f"{UI}/PerformancePanel/Box"
    cars = []
    for i, (name, key, price, (torque, hp, brake), _) in enumerate(CARS):
        cars.append({"name": name, "carObj": f"CarStand/Table/Cars/Car{i}", "price": price,
                     "Torque": torque, "HorsePower": hp, "BrakeTorque": brake})
    selector = {"type": "CarSelector", "car": cars,
                "Locked": f"{cp}/Info/State", "CarName": f"{cp}/Info/CarName", "CarPrice": f"{cp}/Info/Price",
                "Buy": f"{cp}/Buy", "Select": f"{cp}/Select", "NotMoney": f"{UI}/NotMoney",
                "CarTorqueUI": f"{cp}/Info/Torque", "CarHpUI": f"{cp}/Info/Power", "CarBrakeUI": f"{cp}/Info/Brakes",
                "MoneyText": f"{UI}/TopBar/Money",
                "ButtonSound": "click", "BuySound": "buy", "NotMoneySound": "no_money", "Blur": f"{UI}/Blur"}
    repair = {"type": "CarRepairSystem",
              "Car": [{"CarName": key, "DamagePrice": prices, "Damage": f"CarStand/Table/Cars/Car{i}/Damage{i}"}
                      for i, (_, key, _, _, prices) in enumerate(CARS)],
              "CarDamaged": f"{UI}/RepairPanel", "MainMenu": cp,
              "PlayerMoney": f"{UI}/RepairPanel/Money", "RepairPrice": f"{UI}/RepairPanel/Price",
              "ButtonSound": "click", "RepairSound": "repair", "NotMoneySound": "no_money"}
    tuning = {"type": "PerformanceTuning",
              "car": [{"CarName": key,
                       "CarEngine": [{"price": p, "HP": b} for p, b in ENGINE_LEVELS],
                       "CarTurbo": [{"price": p, "NM": b} for p, b in TURBO_LEVELS],
                       "CarBrake": [{"price": p, "BNM": b} for p, b in BRAKE_LEVELS],
                       "Torque": torque, "HorsePower": hp, "BrakeTorque": brake}
                      for _, key, _, (torque, hp, brake), _ in CARS],
              "LevelText": f"{pp}/Level", "PerformancePrice": f"{pp}/Price",
              "Buy": f"{pp}/Buy", "Fit": f"{pp}/Fit", "NotMoney": f"{UI}/UpgradeNotMoney",
              "CarTorqueUI": f"{pp}/Torque", "CarHpUI": f"{pp}/Power", "CarBrakeUI": f"{pp}/Brakes",
              "CategoryImage": ["star", "arrow2", "circle"],
              "CategoryImageUI": f"{pp}/CategoryImage", "NextCategoryImageUI": f"{pp}/NextImage",
              "PreviuosCategoryImageUI": f"{pp}/PreviousImage",
              "ButtonSound": "click", "BuySound": "buy", "NotMoneySound": "no_money", "FitSound": ["fit_0", "fit_1"],
              "MoneyText": f"{pp}/Money", "Blur": f"{UI}/Blur"}
    return [selector, repair, tuning, {"type": "AudioSource"}]


def race_selection():
    tp = f"{UI}/TrackPanel"
    return obj("Tracks", [
        {"type": "RaceSelection",
         "track": [{"name": name, "SceneName": scene, "price": price, "image": image} for name, scene, price, image in TRACKS],
         "TrackName": f"{tp}/Box/Name", "TrackPrice": f"{tp}/Box/Price", "StateText": f"{tp}/Box/State",
         "BestScoreText": f"{tp}/Box/Best", "BestLapText": f"{tp}/Box/BestLap", "TrackImage": f"{tp}/Box/Picture/Image",
         "Buy": f"{tp}/Box/Buy", "Select": f"{tp}/Box/Select", "NotMoney": f"{tp}/NotMoney",
         "MoneyText": f"{tp}/Box/Money",
         "ButtonSound": "click", "BuySound": "buy", "NotMoneySound": "no_money", "Blur": f"{UI}/Blur"},
        {"type": "AudioSource"},
    ])


def garage():
    return {"objects": cameras() + lights() + [
        hall(),
        turntable(),
        canvas(),
        obj(SHOP, selector_components()),
        race_selection(),
        obj("CameraDrag", [{"type": "DragCamera"}]),
        obj("SceneLoader", [{"type": "MainMenu2"}]),
    ]}


SCENES = [("Garage Bus", "garage_bus.json", garage)]
