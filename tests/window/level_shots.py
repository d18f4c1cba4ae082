#!/usr/bin/env python3
"""Screenshots of the mission levels as a player sees them, in the window (offscreen): each level at
its start, a little before a junction and before its finish, and the truck towing its trailer
through a bend. Each level is driven by the vehicle of its kind (bus, truck or car).

    level_shots.py DRIVESIM OUT_DIR [--levels 1,11] [--check] [--jobs N]

With --check the pictures are also judged as numbers, so a test can hold them: sky or skyline in
the band below the banner, road in front of the vehicle, and by night that road lit (brighter than
the unlit night ground beside it would be).
"""
import argparse
import concurrent.futures
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")
DAY_LEVELS = 10
KINDS = {1: "bus", 2: "truck", 3: "car", 4: "bus", 5: "truck", 6: "car", 7: "bus", 8: "truck", 9: "car", 10: "bus"}
VEHICLE = {"bus": 0, "truck": 1, "car": 2}
WIDTH, HEIGHT = 1280, 720
TRAILER_BEHIND = 8.2  # metres from the truck's origin back to its trailer's, hitched at the start


def level_points(build_index):
    """The start, the first junction ahead of it and the finish zone of a level, from its scene."""
    with open(os.path.join(SCENES, f"level_{build_index:02d}.json"), encoding="utf-8") as f:
        doc = json.load(f)
    objects = {o["name"]: o for o in doc["objects"]}
    start = objects["StartPoint"]["position"]
    finish = objects["FinishZone"]["position"]
    junctions = []
    for group in objects["World"].get("children", []):
        if group["name"].startswith("Junction"):
            for piece in group.get("children", []):
                if piece["name"] == "Crossing":
                    junctions.append(piece["position"][2])
    ahead = sorted(z for z in junctions if z > start[2] + 30)
    return start, ahead[0] if ahead else finish[2], finish


def horizon_colour(build_index):
    """The level's sky at the horizon (the camera's background and its fog), 0..255."""
    with open(os.path.join(SCENES, f"level_{build_index:02d}.json"), encoding="utf-8") as f:
        doc = json.load(f)
    rig = next(o for o in doc["objects"] if o["name"] == "TruckCam")
    camera = rig["children"][0]["children"][0]
    c = next(c for c in camera["components"] if c["type"] == "Camera")["background"]
    return tuple(255 * v for v in c[:3])


def script_for(build_index, out):
    number = build_index - DAY_LEVELS if build_index > DAY_LEVELS else build_index
    kind = KINDS[number]
    vehicle = VEHICLE[kind]
    start, junction_z, finish = level_points(build_index)
    name = f"level_{build_index:02d}"
    def put(x, z):
        # The truck's trailer goes along, hitched as it stood at the start.
        moves = [f"teleport tag:Vehicle {x:.1f} 0.3 {z:.1f} 0"]
        if kind == "truck":
            moves.append(f'teleport "Trailer1(Clone)" {x:.1f} 0.3 {z - TRAILER_BEHIND:.1f} 0')
        return moves

    lines = ["store set SavedFuel float 50", f"store set BoughtVehicle{vehicle} int 1",
             f"store set CurrentVehicle int {vehicle}", "wait 4",
             f"screenshot {out}/{name}_start.png"]
    if kind == "truck" and build_index == 2:
        # Up to speed, then a right turn into the side street: the trailer swings out behind the cab.
        lines += ["drive 1 0 2.5", "drive 0.5 0.45 2.2", f"screenshot {out}/truck_trailer_bend.png", "brake 2"]
    # The chase camera stands behind the vehicle: put it 28 m short of the crossing, then 30 m
    # short of the finish zone.
    lines += put(0, junction_z - 28) + ["wait 1.5", f"screenshot {out}/{name}_junction.png"]
    lines += put(finish[0], finish[2] - 30) + ["wait 1.5", f"screenshot {out}/{name}_finish.png"]
    return "\n".join(lines + ["quit"]) + "\n"


def run_level(drivesim, build_index, out):
    with tempfile.TemporaryDirectory() as data:
        path = os.path.join(data, "tour.script")
        with open(path, "w") as f:
            f.write(script_for(build_index, out))
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"))
        r = subprocess.run([drivesim, "--data-dir", os.path.join(data, "d"), "--scene", str(build_index),
                            "--window", f"{WIDTH}x{HEIGHT}", "--script", path],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
        return build_index, r.returncode, r.stdout[-2000:]


def read_png(path):
    """8-bit RGB or RGBA, not interlaced (what the game writes): rows of (r, g, b), top first."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def region(rows, x0, x1, y0, y1):
    h, w = len(rows), len(rows[0])
    return [rows[y][x] for y in range(int(y0 * h), int(y1 * h)) for x in range(int(x0 * w), int(x1 * w), 2)]


def luminance(p):
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]


def kind_of(build_index):
    return KINDS[build_index - DAY_LEVELS if build_index > DAY_LEVELS else build_index]


def judge(path, night, horizon, kind="bus"):
    """What is wrong with a picture, in words; empty when it looks right."""
    rows = read_png(path)
    faults = []
    # Below the banner (the top 9 %) and above the vehicle: the sky (bluish by day, the level's
    # horizon colour at dusk and night, the distance fading into it) must show somewhere.
    band = region(rows, 0.0, 1.0, 0.10, 0.32)

    def is_sky(p):
        near_horizon = sum(abs(a - b) for a, b in zip(p, horizon)) < 75
        day_blue = not night and p[2] >= p[0] and p[2] >= p[1] - 8 and luminance(p) > 120
        return near_horizon or day_blue

    sky = [p for p in band if is_sky(p)]
    if len(sky) < 0.05 * len(band):
        faults.append(f"little sky or skyline in view ({100 * len(sky) / len(band):.1f} % of the band)")
    # The road ahead: the middle of the picture just above the vehicle's roof is grey asphalt, lit
    # at night. The car's chase camera stands lower and nearer, so its roof is lower in the picture.
    top, bottom = (0.51, 0.58) if kind == "car" else (0.39, 0.46)
    road = region(rows, 0.42, 0.58, top, bottom)
    grey = [p for p in road if max(p) - min(p) < 40]
    if len(grey) < 0.4 * len(road):
        faults.append(f"little road ahead of the vehicle ({100 * len(grey) / len(road):.0f} % grey)")
    if night:
        lit = sum(luminance(p) for p in road) / len(road)
        if lit < 20:  # unlit, the night road reads under 15
            faults.append(f"the road ahead is dark at night (mean luminance {lit:.0f})")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("drivesim")
    ap.add_argument("out")
    ap.add_argument("--levels", default=",".join(str(i) for i in range(1, 21)))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--jobs", type=int, default=3)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    out = os.path.abspath(a.out)
    levels = [int(x) for x in a.levels.split(",")]
    failed = False
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for index, code, log in pool.map(lambda i: run_level(a.drivesim, i, out), levels):
            if code != 0:
                print(f"level {index}: drivesim exited {code}\n{log}")
                failed = True
    if a.check:
        for index in levels:
            night = index > DAY_LEVELS
            shots = ["start", "junction", "finish"]
            for shot in shots:
                path = os.path.join(out, f"level_{index:02d}_{shot}.png")
                if not os.path.exists(path):
                    print(f"{path}: not written")
                    failed = True
                    continue
                for fault in judge(path, night, horizon_colour(index), kind_of(index)):
                    print(f"{os.path.basename(path)}: {fault}")
                    failed = True
    print("shots in", out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
