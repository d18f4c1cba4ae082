"""The race tracks "Track1" to "Track3": closed circuits the garage's track selection loads.

Each track is a rounded polygon (race_paths.centre_line) with a 14 m road, red and white kerbs
and gravel run-off on the bends, armco barriers both sides, scenery beyond them, and the route of
AIPath nodes along its centre line. The grid stands behind node 1, the lap line: CarSpawner makes
the car chosen in the garage in the pole slot, three computer-driven rivals fill the others.
"""
import math
import random

from make_levels import button, call, obj, rect, stretch, text
import level_world
import race_cars
import race_paths
from level_world import BOX, CYLINDER, SPHERE, piece, group

ROAD_HALF = 7.0
KERB = 1.2          # kerb width, outside the road's edge
RUN_OFF = 9.0       # gravel beyond the kerb on a bend's outside
BARRIER = 19.0      # armco, from the centre line
NODE_SPACING = 10.0
NODE_Y = 0.3
PATH = "Path"

# Corner points (x, z) and radii; the first straight (corner 0 to 1) is the start straight.
TRACKS = [
    {"scene": "Track1", "file": "track_1.json", "title": "RIVERSIDE RING", "ground": "Grass", "seed": 11,
     "corners": [(0, -60), (0, 300), (170, 300), (170, -60)], "radii": [55, 55, 55, 55],
     "sky": {"rotation": [42, 35, 0], "color": [1, 0.95, 0.85, 1], "intensity": 1.05, "horizon": [0.72, 0.82, 0.92, 1]}},
    {"scene": "Track2", "file": "track_2.json", "title": "CANYON LOOP", "ground": "Gravel", "seed": 23,
     "corners": [(0, -40), (0, 320), (120, 380), (260, 300), (200, 140), (260, -40)], "radii": [50, 60, 55, 50, 50, 55],
     "sky": {"rotation": [30, 140, 0], "color": [1, 0.88, 0.7, 1], "intensity": 1.15, "horizon": [0.9, 0.78, 0.62, 1]}},
    {"scene": "Track3", "file": "track_3.json", "title": "SUNSET PARK", "ground": "Lawn", "seed": 37,
     "corners": [(0, -50), (0, 260), (-110, 360), (-250, 300), (-210, 120), (-120, 60), (-170, -50)],
     "radii": [55, 50, 55, 50, 50, 45, 50],
     "sky": {"rotation": [7, 202, 0], "color": [1.0, 0.76, 0.5, 1], "intensity": 1.2, "horizon": [0.94, 0.74, 0.58, 1]}},
]

# Extra materials of the tracks (assets/materials.json holds them).
MATERIALS = {
    "KerbRed": {"_Color": [0.85, 0.1, 0.08, 1], "_Glossiness": 0.3},
    "Armco": {"_Color": [0.72, 0.74, 0.78, 1], "_Glossiness": 0.6, "_Metallic": 0.6},
    "GridLine": {"_Color": [0.95, 0.95, 0.95, 1], "_Glossiness": 0.2},
    "Grandstand": {"_Color": [0.2, 0.35, 0.7, 1], "_Glossiness": 0.3},
    "Banner": {"_Color": [0.95, 0.8, 0.1, 1], "_Glossiness": 0.3, "_EmissionColor": [0.2, 0.16, 0.0, 1]},
}

# (right, ahead of node 1) per slot: the player's car at the back, on the route's line, sees the
# three rivals ahead of it on their own lanes, which they keep round the lap; the grid stays
# within the stray distance of the route's second node.
GRID = [(0.0, -15.5), (-3.5, -4.0), (3.5, -4.5), (-3.5, -10.0)]
RIVAL_SPEEDS = [80, 84, 87]  # km/h the rivals keep to


def r3(v):
    return round(v, 3)


def layout(t):
    line = race_paths.centre_line(t["corners"], t["radii"])
    nodes, total = race_paths.resample(line, NODE_SPACING, start_at=45.0)
    return line, nodes, total


def bend_flags(points, window=6, limit=6.0):
    """Per point of the line: on a bend (heading changes by more than limit degrees over window
    points) and which way (1 right, -1 left, 0 straight)."""
    fr = race_paths.frames(points)
    n = len(fr)
    out = []
    for k in range(n):
        d = race_paths.turn(fr[(k - window) % n][2], fr[(k + window) % n][2])
        out.append(0 if abs(d) < limit else (1 if d > 0 else -1))
    return fr, out


def road(points):
    """The road surface, kerbs, run-off and barriers, in pieces a few metres long."""
    fr, bends = bend_flags(points)
    n = len(fr)
    step = 5
    surface, kerbs, gravel, armco = [], [], [], []
    for k in range(0, n, step):
        x, z, yaw = fr[k]
        x2, z2, _ = fr[(k + step) % n]
        length = math.dist((x, z), (x2, z2))
        mx, mz = (x + x2) / 2, (z + z2) / 2
        seg_yaw = race_paths.heading(x2 - x, z2 - z)
        surface.append(piece(f"R{k}", BOX, "Asphalt", (mx, 0.01, mz), (ROAD_HALF * 2, 0.02, length + 1.2), (0, seg_yaw, 0),
                             shadows=False))
        bend = bends[k]
        if bend:
            for side in (-1, 1):
                kx, kz = race_paths.offset(mx, mz, seg_yaw, side * (ROAD_HALF + KERB / 2))
                mat = "KerbRed" if (k // step) % 2 else "Kerb"
                kerbs.append(piece(f"K{k}{'L' if side < 0 else 'R'}", BOX, mat, (kx, 0.03, kz), (KERB, 0.05, length + 0.4),
                                   (0, seg_yaw, 0), shadows=False))
            # Run-off on the outside of the bend, where a car that runs wide goes.
            out = -bend
            gx, gz = race_paths.offset(mx, mz, seg_yaw, out * (ROAD_HALF + KERB + RUN_OFF / 2))
            gravel.append(piece(f"G{k}", BOX, "Gravel", (gx, 0.015, gz), (RUN_OFF, 0.02, length + 2.5), (0, seg_yaw, 0),
                                shadows=False))
        for side in (-1, 1):
            bx, bz = race_paths.offset(mx, mz, seg_yaw, side * BARRIER)
            # The inside barrier of a bend has less room; pieces that would cross the road go.
            if bend and side == bend and not clear_of_road(points, bx, bz):
                continue
            armco.append(piece(f"B{k}{'L' if side < 0 else 'R'}", BOX, "Armco", (bx, 0.45, bz), (0.4, 0.9, length + 0.6),
                               (0, seg_yaw, 0), collider=True, shadows=False))
    return [group("Surface", surface), group("Kerbs", kerbs), group("RunOff", gravel), group("Barriers", armco)]


def clear_of_road(points, x, z, margin=BARRIER - 2):
    return min(math.dist((x, z), p) for p in points[::3]) > margin


def start_line(nodes):
    x, z = nodes[0]
    x2, z2 = nodes[1]
    yaw = race_paths.heading(x2 - x, z2 - z)
    out = [piece("Line", BOX, "GridLine", (x, 0.025, z), (ROAD_HALF * 2, 0.02, 1.0), (0, yaw, 0), shadows=False)]
    for k, (right, ahead) in enumerate(GRID):
        gx, gz = race_paths.offset(x, z, yaw, right, ahead + 2.6)
        out.append(piece(f"Slot{k + 1}", BOX, "GridLine", (gx, 0.025, gz), (2.4, 0.02, 0.25), (0, yaw, 0), shadows=False))
    # The gantry over the line, its posts beyond the barriers.
    for side in (-1, 1):
        px, pz = race_paths.offset(x, z, yaw, side * (BARRIER + 1.5))
        out.append(piece(f"Post{'L' if side < 0 else 'R'}", BOX, "Armco", (px, 3.5, pz), (0.6, 7, 0.6), (0, yaw, 0),
                         collider=True))
    out.append(piece("Gantry", BOX, "Trim", (x, 6.8, z), (BARRIER * 2 + 3.6, 0.8, 0.8), (0, yaw, 0)))
    out.append(piece("Banner", BOX, "Banner", (x, 6.8, z), (12, 0.7, 0.9), (0, yaw, 0), shadows=False))
    return group("StartLine", out), yaw


def scenery(t, points, nodes, rng):
    """Grandstands by the start straight, trees and billboards beyond the barriers, hills round."""
    fr = race_paths.frames(points)
    out = []
    x, z = nodes[0]
    yaw = race_paths.heading(nodes[1][0] - x, nodes[1][1] - z)
    for k, ahead in enumerate((-30, 10, 50)):
        gx, gz = race_paths.offset(x, z, yaw, -(BARRIER + 9), ahead)
        out.append(group(f"Stand{k}", [
            piece("Base", BOX, "Concrete", (0, 1.5, 0), (10, 3, 34), collider=True),
            piece("Seats", BOX, "Grandstand", (-1.5, 4.5, 0), (7, 3, 34)),
            piece("Roof", BOX, "Trim", (-2, 9, 0), (11, 0.3, 35))], (gx, 0, gz)))
        out[-1]["rotation"] = [0, r3(yaw), 0]
    px, pz = race_paths.offset(x, z, yaw, BARRIER + 10, 0)
    pit = group("PitBuilding", [piece("Block", BOX, "Wall", (0, 3, 0), (12, 6, 60), collider=True),
                                piece("Stripe", BOX, "KerbRed", (-6.05, 5.2, 0), (0.1, 0.8, 60), shadows=False)], (px, 0, pz))
    pit["rotation"] = [0, r3(yaw), 0]
    out.append(pit)
    trees, boards = [], []
    for k in range(0, len(fr), 9):
        fx, fz, fyaw = fr[k]
        for side in (-1, 1):
            if rng.random() < 0.55:
                continue
            d = BARRIER + rng.uniform(8, 40)
            tx, tz = race_paths.offset(fx, fz, fyaw, side * d)
            if not clear_of_road(points, tx, tz, BARRIER + 4) or math.dist((tx, tz), (x, z)) < 70:
                continue
            h, crown = rng.uniform(3, 5), rng.uniform(3.5, 5.5)
            trees.append(group(f"Tree{k}{side}", [
                piece("Trunk", CYLINDER, "Bark", (0, h / 2, 0), (0.35, h, 0.35), collider=True),
                piece("Crown", SPHERE, f"Leaves{rng.randrange(3)}", (0, h + crown * 0.3, 0), (crown, crown * 1.1, crown))],
                (tx, 0, tz)))
        if k % 63 == 0 and k:
            bx, bz = race_paths.offset(fx, fz, fyaw, BARRIER + 3)
            board = group(f"Board{k}", [piece("Panel", BOX, ["SignRed", "SignBlue", "SignYellow"][k % 3], (0, 2.2, 0), (0.3, 2, 8)),
                                        piece("Leg", BOX, "Trim", (0, 0.6, 0), (0.2, 1.2, 6))], (bx, 0, bz))
            board["rotation"] = [0, r3(fyaw), 0]
            boards.append(board)
    out += [group("Trees", trees), group("Boards", boards)]
    cx = sum(p[0] for p in points) / len(points)
    cz = sum(p[1] for p in points) / len(points)
    hills = []
    for k in range(8):
        a = 2 * math.pi * k / 8 + rng.uniform(-0.2, 0.2)
        dist = 420 + rng.uniform(0, 80)
        s = rng.uniform(180, 300)
        hills.append(piece(f"Hill{k}", SPHERE, "Hill", (cx + dist * math.sin(a), -s * 0.2, cz + dist * math.cos(a)),
                           (s, s * 0.5, s), shadows=False))
    out.append(group("Horizon", hills))
    return group("Scenery", out)


def race_hud(scene):
    c = "RaceCanvas"
    panel = lambda name, anchor, pos, size, kids: obj(name, [rect(anchor, pos, size), {"type": "Image", "color": [0.05, 0.05, 0.08, 0.7]}], kids)
    children = [
        panel("LapPanel", (0, 1), (150, -110), (260, 150), [
            text("Lap", "LAP 0", pos=(0, 42), size=(240, 44), font=32, color=(1, 0.85, 0.3, 1)),
            text("Time", "0:00.00", pos=(0, 4), size=(240, 34), font=26),
            text("Last", "LAST -:--.--", pos=(0, -30), size=(240, 26), font=18, color=(0.85, 0.85, 0.85, 1)),
            text("Best", "BEST -:--.--", pos=(0, -56), size=(240, 26), font=18, color=(0.6, 1, 0.6, 1))]),
        # The place in the race and the car's condition, under the lap panel.
        panel("PlacePanel", (0, 1), (150, -222), (260, 64), [
            text("Place", "1/4", pos=(-62, 0), size=(120, 56), font=36, color=(1, 0.85, 0.3, 1)),
            text("Condition", "CAR 100%", pos=(62, 0), size=(130, 40), font=20)]),
        # Over the pedals, which reach 20 % of the screen's height.
        panel("SpeedPanel", (1, 0.2), (-130, 60), (220, 90), [
            text("Speed", "0 km/h", size=(210, 80), font=38)]),
        # Clear of the lap panel and the camera buttons at the top, at every screen shape.
        text("Countdown", "3", pos=(0, 20), size=(200, 120), font=100, color=(1, 0.85, 0.2, 1)),
        text("Finished", "", pos=(0, 150), size=(500, 70), font=52, color=(0.4, 1, 0.5, 1)),
        obj("WrongWay", [rect((0.5, 1), (0, -170), (420, 70)), {"type": "Image", "color": [0.75, 0.05, 0.05, 0.9]}],
            [text("Label", "WRONG WAY", size=(420, 70), font=40)], active=False),
        obj("Brake", [rect((0.5, 1), (0, -250), (300, 60)), {"type": "Image", "color": [0.95, 0.55, 0.05, 0.9]}],
            [text("Label", "BRAKE!", size=(300, 60), font=36, color=(0.1, 0.05, 0, 1))], active=False),
        button("CamButton", "CAM", [call("Main Camera", "CameraSwitch")], anchor=(1, 1), pos=(-340, -160), size=(120, 64)),
        button("ViewButton", "VIEW", [call("Cameras", "NextCam")], anchor=(1, 1), pos=(-200, -160), size=(120, 64),
               color=(0.3, 0.3, 0.35, 1)),
        finish_panel(c, scene),
        button("GarageButton", "GARAGE", [call("CarSpawner", "Back", "Garage Bus")], anchor=(1, 1), pos=(-80, -90),
               size=(140, 64), color=(0.75, 0.2, 0.15, 1)),
    ]
    hud = {"type": "RaceHud", "countdown": 3,
           "speed_text": f"{c}/SpeedPanel/Speed", "lap_text": f"{c}/LapPanel/Lap", "time_text": f"{c}/LapPanel/Time",
           "last_text": f"{c}/LapPanel/Last", "best_text": f"{c}/LapPanel/Best", "countdown_text": f"{c}/Countdown",
           "finished_text": f"{c}/Finished", "wrong_way": f"{c}/WrongWay", "brake_warning": f"{c}/Brake",
           "position_text": f"{c}/PlacePanel/Place"}
    return obj(c, [{"type": "Canvas"}, hud], children)


def finish_panel(c, scene):
    """What the race paid and the lap it was won with, shown by RaceResult at the finish."""
    p = f"{c}/FinishPanel"
    return obj("FinishPanel", [rect((0.5, 0.5), (0, -60), (460, 300)), {"type": "Image", "color": [0.05, 0.05, 0.08, 0.85]}], [
        text("Place", "", pos=(0, 100), size=(420, 56), font=40, color=(1, 0.85, 0.3, 1)),
        text("Prize", "", pos=(0, 45), size=(420, 50), font=36, color=(0.4, 1, 0.5, 1)),
        text("Lap", "", pos=(0, 0), size=(420, 34), font=24),
        text("BestLap", "", pos=(0, -34), size=(420, 30), font=20, color=(0.6, 1, 0.6, 1)),
        obj("NewBest", [rect(pos=(0, -66), size=(260, 30))], [text("Label", "NEW BEST LAP!", size=(260, 30), font=20,
                                                                    color=(1, 0.85, 0.3, 1))], active=False),
        button("Garage", "GARAGE", [call("CarSpawner", "Back", "Garage Bus")], pos=(-105, -115), size=(190, 60),
               color=(0.75, 0.2, 0.15, 1)),
        button("Again", "RACE AGAIN", [call("CarSpawner", "Back", scene)], pos=(105, -115), size=(190, 60)),
    ], active=False)


def race_result(c, number):
    p = f"{c}/FinishPanel"
    return obj("RaceResult", [{"type": "RaceResult", "TrackNumber": number, "FinishPanel": p,
                               "PlaceText": f"{p}/Place", "PrizeText": f"{p}/Prize", "LapText": f"{p}/Lap",
                               "BestLapText": f"{p}/BestLap", "NewBest": f"{p}/NewBest",
                               "ConditionText": f"{c}/PlacePanel/Condition"}])


def track_scene(t, number):
    rng = random.Random(t["seed"] * 7919)
    line, nodes, total = layout(t)
    sky = t["sky"]
    start, yaw = start_line(nodes)
    x0, z0 = nodes[0]
    slots = []
    for right, ahead in GRID:
        sx, sz = race_paths.offset(x0, z0, yaw, right, ahead)
        slots.append([r3(sx), 0.2, r3(sz)])
    rivals = []
    for k in range(3):
        car = (k + 1) % len(race_cars.RACE_CARS)
        name = f"Rival{k + 1}"
        rival = race_cars.race_car(car, paint=race_cars.OPPONENT_PAINTS[k], player=False, name=name, prefix=name + "/",
                                   nodes=f"{PATH}/1")
        rival["position"] = slots[k + 1]
        rival["rotation"] = [0, r3(yaw % 360), 0]
        for c in rival["components"]:
            if c["type"] == "AIVehicle":
                c["laneOffset"] = GRID[k + 1][0]
            elif c["type"] == "RaceVehicle":
                c["computer_speed"] = RIVAL_SPEEDS[k]
        rivals.append(rival)
    cx = sum(p[0] for p in line) / len(line)
    cz = sum(p[1] for p in line) / len(line)
    extent = max(max(abs(p[0] - cx), abs(p[1] - cz)) for p in line) * 2 + 300
    cam_x, cam_z = race_paths.offset(x0, z0, yaw, 0, GRID[0][1] - 8)
    objects = [
        obj("Main Camera", [{"type": "Camera", "field_of_view": 60, "sky": True, "background": sky["horizon"], "far_clip": 900},
                            {"type": "VehicleCamera", "distance": 7, "height": 1.7, "angle": 10}],
            tag="MainCamera", position=[r3(cam_x), 3.0, r3(cam_z)], rotation=[10, r3(yaw % 360), 0]),
        obj("Cameras", [{"type": "CameraManager"}]),
        obj("Sun", [{"type": "Light", "light_type": 0, "color": sky["color"], "intensity": sky["intensity"], "shadows": True}],
            rotation=sky["rotation"]),
        level_world.piece("Ground", BOX, t["ground"], (cx, -0.5, cz), (extent, 1, extent), collider=True),
        group("Track", road(line) + [start]),
        obj(PATH, [{"type": "AIPath"}], race_paths.path_nodes(PATH, nodes, NODE_Y)),
        obj("AIControl", [{"type": "AIControl", "firstAINode": f"{PATH}/1", "startPoint": f"{PATH}/1", "CarsPrefabs": []}],
            tag="AIControl"),
        obj("CarSpawner", [{"type": "CarSpawner", "ObjSelected": [f"RaceCar{i + 1}" for i in range(len(race_cars.RACE_CARS))],
                            "CarStats": [{"CarName": c["CarName"], "Torque": c["Torque"], "HorsePower": c["HorsePower"],
                                          "BrakeTorque": c["BrakeTorque"]} for c in race_cars.RACE_CARS]}],
            position=slots[0], rotation=[0, r3(yaw % 360), 0]),
    ] + rivals + [
        scenery(t, line, nodes, rng),
        race_hud(t["scene"]),
        race_result("RaceCanvas", number),
    ]
    templates = [race_cars.race_car(i, sky=sky["horizon"], nodes=f"{PATH}/1") for i in range(len(race_cars.RACE_CARS))]
    return {"objects": objects, "templates": templates}


def builder(t, number):
    return lambda: track_scene(t, number)


# Track k is entry k of the garage's track list.
SCENES = [(t["scene"], t["file"], builder(t, k)) for k, t in enumerate(TRACKS)]
