"""The garage's four race cars: their looks, their shop numbers and their race templates.

One list, RACE_CARS, in the car selector's order (car number = index). race_car(i) is the driven
template of the track scenes (the player's, or an opponent's with player=False).

One table serves both scenes, so the garage and the track name and measure a car alike: CarName
is the key prefix of every stored stat, level and condition; Torque (N m), HorsePower and
BrakeTorque (N m) are the stats the garage shows and stores (base values here, plus a fitted
level's bonus); the level lists are the performance shop's (price in "Money", bonus). The physics
numbers are the race vehicle's own at the base stats: peak engine torque (N m), top speed (km/h)
and brake force (N). The track's CarSpawner scales them by the fitted stat over the base stat.
"""

import vehicle_models

BOX, CYLINDER, SPHERE, PLANE, WHEEL = 0, 1, 2, 3, 4

# Upgrade levels per category, the same ladder for every car: (price, bonus); the bonus of the
# fitted level alone is added to the base stat.
ENGINE_LEVELS = [(2000, 20), (4000, 45), (7000, 80), (11000, 120)]  # horse-power
TURBO_LEVELS = [(2500, 30), (5000, 60), (9000, 100)]                # torque, N m
BRAKE_LEVELS = [(1500, 200), (3500, 450), (6000, 800)]              # brake torque, N m

RACE_CARS = [
    {"name": "HATCHBACK", "CarName": "Hatchback", "price": 15000, "paint": "RaceHatch",
     "Torque": 160, "HorsePower": 110, "BrakeTorque": 1500, "repair": [800, 2000, 4500],
     "mass": 1100, "torque": 210, "top_speed": 165, "brake": 12000,
     "length": 3.9, "width": 1.76, "wheel": 0.31, "ride": 0.0},
    {"name": "SPORTS CAR", "CarName": "SportsCar", "price": 35000, "paint": "RaceSports",
     "Torque": 420, "HorsePower": 320, "BrakeTorque": 2600, "repair": [2500, 6000, 12000],
     "mass": 1250, "torque": 300, "top_speed": 230, "brake": 16000,
     "length": 4.4, "width": 1.9, "wheel": 0.33, "ride": -0.06},
    {"name": "SUV", "CarName": "SUV", "price": 45000, "paint": "RaceSUV",
     "Torque": 380, "HorsePower": 220, "BrakeTorque": 2200, "repair": [1800, 4500, 9000],
     "mass": 1800, "torque": 340, "top_speed": 180, "brake": 17000,
     "length": 4.6, "width": 1.9, "wheel": 0.40, "ride": 0.18},
    {"name": "PICKUP", "CarName": "Pickup", "price": 30000, "paint": "RacePickup",
     "Torque": 480, "HorsePower": 260, "BrakeTorque": 2000, "repair": [1500, 3800, 7500],
     "mass": 1900, "torque": 360, "top_speed": 170, "brake": 17000,
     "length": 5.2, "width": 1.92, "wheel": 0.40, "ride": 0.15},
]

# Opponents wear these instead of the car's own paint, so the player's car stands out.
OPPONENT_PAINTS = ["RaceRivalBlue", "RaceRivalGreen", "RaceRivalWhite", "RaceRivalOrange"]


def r3(v):
    return round(v, 3)


def box(name, material, pos, scale, rot=None):
    o = {"name": name, "position": [r3(v) for v in pos], "scale": [r3(v) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": BOX, "material": material}]}
    if rot:
        o["rotation"] = [r3(v) for v in rot]
    return o


def frame(i):
    """Heights of the car's floor, shoulder and roof in the template's own frame."""
    car = RACE_CARS[i]
    floor = 0.42 + car["ride"] + (car["wheel"] - 0.33) * 0.8
    shoulder = floor + [0.5, 0.4, 0.75, 0.7][i]
    roof = shoulder + [0.5, 0.38, 0.6, 0.55][i]
    return floor, shoulder, roof


def race_car_body(i, paint=None):
    """The drawn pieces of car i: body, glass, lamps and trim (no wheels), in the car's frame
    (x right, y up, z forward; the wheels stand on y = 0)."""
    car = RACE_CARS[i]
    paint = paint or car["paint"]
    L, W = car["length"], car["width"]
    floor, shoulder, roof = frame(i)
    front, rear = L / 2, -L / 2
    lower_h = shoulder - floor
    y_low = floor + lower_h / 2
    parts = [box("Lower", paint, (0, y_low, 0), (W, lower_h, L))]
    if i == 0:  # hatchback: short bonnet, long glasshouse down to a steep tail
        parts += [box("Cabin", "Glass", (0, shoulder + 0.23, -0.35), (W * 0.86, 0.46, 2.2)),
                  box("Roof", paint, (0, roof - 0.02, -0.45), (W * 0.9, 0.06, 1.9)),
                  box("Windscreen", "Glass", (0, shoulder + 0.2, 0.85), (W * 0.84, 0.45, 0.6), (35, 0, 0)),
                  box("Tail", "Glass", (0, shoulder + 0.2, rear + 0.42), (W * 0.84, 0.4, 0.3), (-20, 0, 0))]
    elif i == 1:  # sports: long bonnet, low cabin set back, a wing on the boot
        parts += [box("Cabin", "Glass", (0, shoulder + 0.17, -0.3), (W * 0.78, 0.34, 1.6)),
                  box("Roof", paint, (0, roof - 0.02, -0.35), (W * 0.8, 0.05, 1.3)),
                  box("Windscreen", "Glass", (0, shoulder + 0.15, 0.65), (W * 0.76, 0.3, 0.8), (55, 0, 0)),
                  box("Bonnet", paint, (0, shoulder + 0.03, 1.35), (W * 0.9, 0.06, 1.5)),
                  box("Wing", "Trim", (0, shoulder + 0.32, rear + 0.3), (W * 0.95, 0.06, 0.4)),
                  box("WingPostL", "Trim", (-W * 0.3, shoulder + 0.16, rear + 0.3), (0.06, 0.3, 0.12)),
                  box("WingPostR", "Trim", (W * 0.3, shoulder + 0.16, rear + 0.3), (0.06, 0.3, 0.12)),
                  box("Stripe", "RaceStripe", (0, shoulder + 0.065, 0.6), (0.35, 0.02, 2.6))]
    elif i == 2:  # SUV: tall boxy cabin to the back, roof rails, chunky cladding
        parts += [box("Cabin", "Glass", (0, shoulder + 0.28, -0.3), (W * 0.9, 0.56, 3.0)),
                  box("Roof", paint, (0, roof - 0.02, -0.35), (W * 0.92, 0.06, 3.0)),
                  box("Windscreen", "Glass", (0, shoulder + 0.25, 1.25), (W * 0.88, 0.5, 0.45), (30, 0, 0)),
                  box("RailL", "Trim", (-W * 0.38, roof + 0.06, -0.35), (0.06, 0.08, 2.6)),
                  box("RailR", "Trim", (W * 0.38, roof + 0.06, -0.35), (0.06, 0.08, 2.6)),
                  box("Cladding", "Trim", (0, floor + 0.08, 0), (W + 0.04, 0.16, L - 0.3)),
                  box("Spare", "Trim", (0, shoulder - 0.15, rear - 0.12), (0.6, 0.6, 0.2))]
    else:  # pickup: cabin up front, an open bed with low sides behind it
        cab_z = front - 1.55
        parts += [box("Cabin", "Glass", (0, shoulder + 0.27, cab_z), (W * 0.9, 0.54, 1.6)),
                  box("Roof", paint, (0, roof - 0.02, cab_z), (W * 0.92, 0.06, 1.6)),
                  box("Windscreen", "Glass", (0, shoulder + 0.22, cab_z + 0.95), (W * 0.88, 0.45, 0.4), (35, 0, 0)),
                  box("BedFloor", "Trim", (0, shoulder + 0.01, rear + 1.05), (W * 0.9, 0.04, 2.0)),
                  box("BedL", paint, (-W / 2 + 0.05, shoulder + 0.2, rear + 1.05), (0.1, 0.4, 2.1)),
                  box("BedR", paint, (W / 2 - 0.05, shoulder + 0.2, rear + 1.05), (0.1, 0.4, 2.1)),
                  box("Tailgate", paint, (0, shoulder + 0.2, rear + 0.05), (W, 0.4, 0.1)),
                  box("Bar", "Chrome", (0, roof + 0.15, cab_z - 0.85), (W * 0.9, 0.08, 0.08))]
    lamp_y = shoulder - 0.12
    parts += [box("HeadLightL", "HeadLight", (-W * 0.34, lamp_y, front + 0.01), (0.36, 0.12, 0.03)),
              box("HeadLightR", "HeadLight", (W * 0.34, lamp_y, front + 0.01), (0.36, 0.12, 0.03)),
              box("TailLightL", "TailLight", (-W * 0.38, lamp_y, rear - 0.01), (0.3, 0.14, 0.03)),
              box("TailLightR", "TailLight", (W * 0.38, lamp_y, rear - 0.01), (0.3, 0.14, 0.03)),
              box("Grille", "Trim", (0, floor + 0.18, front + 0.01), (W * 0.5, 0.16, 0.03)),
              box("FrontBumper", "Trim", (0, floor + 0.05, front + 0.06), (W + 0.02, 0.14, 0.12)),
              box("RearBumper", "Trim", (0, floor + 0.05, rear - 0.06), (W + 0.02, 0.14, 0.12)),
              box("Number", "Chrome", (0, floor + 0.2, rear - 0.02), (0.5, 0.12, 0.02))]
    return parts + race_car_trim(i, paint)


def race_car_trim(i, paint):
    """Dark wheel wells framed by arches in the paint, sills, rounded shoulders and door mirrors."""
    car = RACE_CARS[i]
    L, W = car["length"], car["width"]
    floor, shoulder, _ = frame(i)
    r, spots = wheel_spots(i)
    y = r + 0.21
    parts = []
    for name, x, z in spots:
        s, side = (1, "R") if x > 0 else (-1, "L")
        k = name[:-len("Left")] if name.endswith("Left") else name[:-len("Right")]
        top = min(y + r + 0.06, shoulder - 0.04)
        parts.append(box(f"Well{k}{side}", "Trim", (s * (W / 2 + 0.004), (floor + top) / 2, z), (0.01, top - floor, 2 * r + 0.14)))
        parts.append(box(f"Arch{k}{side}", paint, (s * (W / 2 + 0.014), top + 0.02, z), (0.03, 0.04, r * 1.3)))
    for s, side in ((-1, "L"), (1, "R")):
        parts += [box(f"Sill{side}", "Trim", (s * (W / 2 + 0.006), floor + 0.04, 0), (0.015, 0.08, L * 0.35)),
                  box(f"Shoulder{side}", paint, (s * W / 2, shoulder, 0), (0.1, 0.1, L - 0.2), (0, 0, 45)),
                  box(f"Mirror{side}", paint, (s * (W / 2 + 0.08), shoulder + 0.1, L * 0.12), (0.14, 0.09, 0.11))]
    return parts


def wheel_spots(i):
    car = RACE_CARS[i]
    L, W, r = car["length"], car["width"], car["wheel"]
    axle = L / 2 - max(0.75, L * 0.19)
    return r, [("FrontLeft", -W / 2 + 0.12, axle), ("FrontRight", W / 2 - 0.12, axle),
               ("RearLeft", -W / 2 + 0.12, -axle), ("RearRight", W / 2 - 0.12, -axle)]


def race_car_wheels(i, colliders=True):
    """The four wheels, each a WheelCollider (when colliders) with its drawn Model."""
    r, spots = wheel_spots(i)
    y = r + 0.21
    wheels = []
    for name, x, z in spots:
        model = {"name": "Model", "scale": [0.3, r3(r * 2), r3(r * 2)],
                 "components": [{"type": "MeshRenderer", "mesh": WHEEL, "material": "Vehicle3Rim"}]}
        vehicle_models.spokes(model, "Vehicle3Rim", 5)
        w = {"name": name, "position": [r3(x), r3(y), r3(z)], "children": [model]}
        if colliders:
            w["components"] = [{"type": "WheelCollider", "radius": r3(r), "suspension_distance": 0.3}]
        else:
            model["position"] = [0, 0, 0]
        wheels.append(w)
    return wheels


def view_points(i):
    """The fixed views the race camera cycles through: bonnet, front bumper and a high rear view."""
    car = RACE_CARS[i]
    L = car["length"]
    floor, shoulder, roof = frame(i)
    return [{"name": "Bonnet", "position": [0, r3(roof + 0.15), r3(L * 0.12)], "rotation": [4, 0, 0]},
            {"name": "Bumper", "position": [0, r3(floor + 0.25), r3(L / 2 + 0.15)]},
            {"name": "High", "position": [0, r3(roof + 3.2), r3(-L / 2 - 6.5)], "rotation": [18, 0, 0]}]


def race_car(i, paint=None, player=True, name=None, prefix="", sky=(0.72, 0.82, 0.92, 1), nodes=None):
    """The driven template of car i. The player's carries PlayerVehicle (the runner's and the
    touch controls' vehicle; no fuel is burnt on a track) and its own cameras; opponents drive
    from their route follower alone. nodes names the route node the car starts at; prefix is
    the car's path when it is placed in a scene."""
    car = RACE_CARS[i]
    floor, shoulder, roof = frame(i)
    L, W = car["length"], car["width"]
    # The weight sits low, between the axles, as in a car: hard launches and stops pitch it
    # without the floor touching the road.
    comps = [{"type": "Rigidbody", "mass": car["mass"], "center_of_mass": [0, r3(floor), 0], "interpolate": True},
             {"type": "BoxCollider", "center": [0, r3((floor + roof) / 2), 0], "size": [W, r3(roof - floor), L]}]
    if player:
        comps.append({"type": "PlayerVehicle", "consume_fuel": False})
    comps += [
        {"type": "VehicleController", "max_torque": car["torque"], "peak_torque_rpm": 4200, "top_speed": car["top_speed"],
         "gear_ratios": [3.4, 2.1, 1.5, 1.12, 0.9], "final_drive": 3.9, "brake_force": car["brake"],
         "handbrake_force": 8000, "rolling_resistance": 180, "max_steer_angle": 34, "high_speed_steer": 0.3,
         "drag": 0.36, "grip": 1.45, "traction_control": 0.9, "roll_influence": 0.08, "suspension_stiffness": 38000 + car["mass"] * 4,
         "suspension_damping": 4200, "suspension_travel": 0.3,
         "wheels": [{"collider": f"Wheels/{n}", "model": f"Wheels/{n}/Model", "steer": n.startswith("Front"),
                     "drive": n.startswith("Front") if i == 0 else n.startswith("Rear"), "handbrake": n.startswith("Rear")}
                    for n, _, _ in wheel_spots(i)[1]]},
        {"type": "RaceVehicle", "player": player, "CarTorque": car["torque"], "CarMaxSpeed": car["top_speed"],
         "CarBrakeTorque": car["brake"], "viewPoints": [f"Views/{v['name']}" for v in view_points(i)]},
        {"type": "AIVehicle", "frontPoint": "FrontPoint", "getLap": True},
    ]
    if nodes:
        # The node the car starts at: also the one it falls back to until it reaches another.
        comps[-1].update({"nextNode": nodes, "wrongNode": nodes})
    children = [
        {"name": "Body", "children": race_car_body(i, paint)},
        {"name": "Wheels", "children": race_car_wheels(i)},
        {"name": "FrontPoint", "position": [0, r3(floor + 0.2), r3(L / 2)]},
        {"name": "Views", "children": view_points(i)},
    ]
    if player:
        children.append({"name": "Cameras", "children": car_cameras(i, sky)})
    if prefix:
        prefixed(comps, prefix)
    return {"name": name or f"RaceCar{i + 1}", "tag": "Vehicle", "components": comps, "children": children}


def car_cameras(i, sky):
    """The player's car's own cameras, found by CameraManager through their tags: dashboard, top,
    front and orbit views. Switched off until CameraManager shows one."""
    car = RACE_CARS[i]
    L = car["length"]
    floor, shoulder, roof = frame(i)
    spots = [("Dashboard", "Camera1", [-0.35, r3(roof - 0.18), r3(L * 0.02)], [3, 0, 0], 70),
             ("Top", "Camera2", [0, 16, r3(-4)], [62, 0, 0], 60),
             ("Front", "Camera3", [0, r3(roof + 0.6), r3(L / 2 + 6)], [8, 180, 0], 55),
             ("Orbit", "Camera4", [5.5, r3(roof + 1.2), r3(-L / 2 - 3.5)], [10, -50, 0], 55)]
    return [{"name": n, "tag": tag, "position": pos, "rotation": rot, "components": [
        {"type": "Camera", "enabled": False, "field_of_view": fov, "sky": True, "background": list(sky), "far_clip": 800}]}
        for n, tag, pos, rot, fov in spots]


def prefixed(comps, prefix):
    """Object references made from the scene root, for a car placed in a scene rather than made
    from a template (whose references start at its own root)."""
    for c in comps:
        if c["type"] == "VehicleController":
            for w in c["wheels"]:
                w["collider"], w["model"] = prefix + w["collider"], prefix + w["model"]
        elif c["type"] == "RaceVehicle":
            c["viewPoints"] = [prefix + v for v in c["viewPoints"]]
        elif c["type"] == "AIVehicle":
            c["frontPoint"] = prefix + c["frontPoint"]


def race_car_model(i, paint=None):
    """A display model of car i for the garage: the body and wheels, nothing that drives."""
    return {"name": RACE_CARS[i]["name"], "children": [
        {"name": "Body", "children": race_car_body(i, paint)},
        {"name": "Wheels", "children": race_car_wheels(i, colliders=False)},
    ]}


# Materials the cars use beyond the shared ones (assets/materials.json holds them).
MATERIALS = {
    "RaceHatch": {"_Color": [0.95, 0.78, 0.1, 1], "_Glossiness": 0.85, "_Metallic": 0.4},
    "RaceSports": {"_Color": [0.85, 0.08, 0.08, 1], "_Glossiness": 0.92, "_Metallic": 0.6},
    "RaceSUV": {"_Color": [0.12, 0.2, 0.32, 1], "_Glossiness": 0.8, "_Metallic": 0.5},
    "RacePickup": {"_Color": [0.3, 0.42, 0.22, 1], "_Glossiness": 0.7, "_Metallic": 0.3},
    "RaceStripe": {"_Color": [0.95, 0.95, 0.95, 1], "_Glossiness": 0.9},
    "RaceRivalBlue": {"_Color": [0.1, 0.35, 0.85, 1], "_Glossiness": 0.85, "_Metallic": 0.5},
    "RaceRivalGreen": {"_Color": [0.1, 0.6, 0.3, 1], "_Glossiness": 0.85, "_Metallic": 0.5},
    "RaceRivalWhite": {"_Color": [0.92, 0.92, 0.9, 1], "_Glossiness": 0.85, "_Metallic": 0.3},
    "RaceRivalOrange": {"_Color": [0.95, 0.45, 0.05, 1], "_Glossiness": 0.85, "_Metallic": 0.4},
}
