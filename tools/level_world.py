"""The town around a mission level's road: streets, districts, lamps, the edges and the horizon.

make_levels.py places what the rules need (start, stops, fuel point, gate, red light, finish) on a
straight avenue along +z; this module builds a place around them from a few parametric pieces,
seeded per level, and never moves a rule's object. Everything it makes hangs under one "World"
object, so no path a script or a component uses changes.

Frame: x to the right of the driver, y up, z along the avenue. The avenue is 14 m wide (a lane of
7 m each way), kerbs and pavements outside it, buildings from x = +-12 outward.
"""
import math
import random

AVENUE_HALF = 7.0
PAVEMENT_OUT = 11.0       # outer edge of the avenue's pavements
BUILD_LINE = 12.0         # nearest a building stands to the avenue's centre line
STREET_HALF = 5.0         # cross streets are 10 m wide
HALF_WIDTH = 78.0         # the world's edge, each side of the avenue
WALL_THICKNESS = 4.0      # the edge walls, outward from the town's edge
SEGMENT = 42.0            # road pieces are whole texture tiles long (the markings repeat every 14 m)
FLOOR = 3.0               # storey height the window textures are drawn for
LANE = AVENUE_HALF / 2    # a carriageway's middle, each side of the centre line
LANE_Y = 0.75             # a computer-driven car's centre over the road
RING_LANE = 12.5          # the roundabout's lane, between its island and its outer edge

BOX, CYLINDER, SPHERE, PLANE = 0, 1, 2, 3


def r3(v):
    return round(v, 3)


def piece(name, mesh, material, pos, scale, rot=None, collider=False, shadows=True, children=()):
    comps = [{"type": "MeshRenderer", "mesh": mesh, "material": material}]
    if not shadows:
        comps[0]["cast_shadows"] = False
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    o = {"name": name, "position": [r3(v) for v in pos], "scale": [r3(v) for v in scale]}
    if rot and any(rot):
        o["rotation"] = [r3(v) for v in rot]
    o["components"] = comps
    if children:
        o["children"] = list(children)
    return o


def group(name, children, pos=(0, 0, 0)):
    o = {"name": name}
    if any(pos):
        o["position"] = [r3(v) for v in pos]
    o["children"] = [c for c in children if c]
    return o


def point_light(name, pos, color, intensity, rng_m):
    return {"name": name, "position": [r3(v) for v in pos],
            "components": [{"type": "Light", "light_type": 1, "color": list(color), "intensity": intensity,
                            "range": rng_m}]}


class Town:
    """One level's town: a seeded layout and the scene objects that draw it."""

    def __init__(self, build_index, number, night, rules):
        self.rng = random.Random(build_index * 104729 + 17)
        self.number, self.night, self.rules = number, night, rules
        self.length = rules["road_length"]
        self.theme = THEMES[(number - 1) % len(THEMES)]
        self.roundabout = number in (3, 6, 9)
        self.z0 = -60.0
        self.z1 = self.length + (100.0 if self.roundabout else 82.0)
        self.cells = set()  # 2 m ground cells streets and pavements take
        self.lamps = []

    # -- layout -----------------------------------------------------------------------------------

    def n(self, base):
        """A material name, with the night version where one exists."""
        return base + "Night" if self.night and base in NIGHT_VARIANTS else base

    def reserve(self, x0, x1, z0, z1):
        for cx in range(int(math.floor(x0 / 2)), int(math.ceil(x1 / 2))):
            for cz in range(int(math.floor(z0 / 2)), int(math.ceil(z1 / 2))):
                self.cells.add((cx, cz))

    def free(self, x0, x1, z0, z1):
        for cx in range(int(math.floor(x0 / 2)), int(math.ceil(x1 / 2))):
            for cz in range(int(math.floor(z0 / 2)), int(math.ceil(z1 / 2))):
                if (cx, cz) in self.cells:
                    return False
        return True

    def busy_spans(self):
        """Stretches of the avenue where a rule's object stands on or beside it."""
        r = self.rules
        spans = [(self.z0, 22), (r["fuel_z"] - 14, r["fuel_z"] + 14), (r["gate_z"] - 8, r["gate_z"] + 8),
                 (r["stop_z"] - 6, r["stop_z"] + 12), (r["finish_z"] - 10, r["finish_z"] + 10)]
        spans += [(z - 10, z + 10) for z in r["bus_stops"]]
        spans.append((self.length + 20, self.z1))
        return spans

    def pick_junctions(self):
        spans = self.busy_spans()
        clear = lambda z: all(z + 8 < a or z - 8 > b for a, b in spans)
        candidates = [z for z in range(30, int(self.length) + 10, 4) if clear(z)]
        self.rng.shuffle(candidates)
        chosen = []
        for z in candidates:
            if all(abs(z - c) > 45 for c in chosen):
                chosen.append(z)
            if len(chosen) == 3:
                break
        # Behind the start, a street the player sees in the mirror; at the far end a T or a roundabout.
        return [-30.0] + sorted(float(z) for z in chosen)

    # -- pieces -----------------------------------------------------------------------------------

    def road_strip(self, name, material, x, z, width, length, y, yaw=0.0, drivable=False):
        """A flat road piece centred at (x, z), its length along its own z. A drivable one carries a
        thin collider tagged "Road", its top at the drawn surface, so the wheels know they are on a road
        (tyre smoke) rather than on the grass below."""
        o = piece(name, PLANE, material, (x, y, z), (width, 1, length), (0, yaw, 0), shadows=False)
        if drivable:
            o["tag"] = "Road"
            # 20 cm deep, into the ground: a box thinner than the physics' collision margin misbehaves.
            o["components"].append({"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.1, 0]})
        return o

    def avenue(self, junctions):
        out = []
        z = self.z0
        end = self.length + 40 if self.roundabout else self.length + 50
        k = 0
        while z < end:
            seg = min(SEGMENT, end - z)
            seg = max(14.0, round(seg / 14) * 14)
            out.append(self.road_strip(f"Segment{k}", "Road", 0, z + seg / 2, 14, seg, 0.01, drivable=True))
            z += seg
            k += 1
        self.avenue_end = z
        self.reserve(-PAVEMENT_OUT, PAVEMENT_OUT, self.z0, z)
        # Kerbs and pavements run between the crossings; the fuel station's forecourt meets the road.
        fz = self.rules["fuel_z"]
        walks = []
        for side in (-1, 1):
            gaps = [(j - STREET_HALF - 1, j + STREET_HALF + 1) for j in junctions]
            if side < 0:
                gaps.append((fz - 11, fz + 11))
            start = self.z0
            for i, (a, b) in enumerate(sorted(gaps) + [(z, z)]):
                if a > start:
                    walks.append(self.walk_strip(f"Walk{i}{'L' if side < 0 else 'R'}", side, start, a))
                start = max(start, b)
        self.avenue_segments = out
        return group("Avenue", walks)

    def walk_strip(self, name, side, z_a, z_b):
        """Kerb and pavement on one side of the avenue from z_a to z_b."""
        length, mid = z_b - z_a, (z_a + z_b) / 2
        kerb = piece("Kerb", BOX, "Kerb", (side * (AVENUE_HALF + 0.15), 0.075, mid), (0.3, 0.15, length), shadows=False)
        walk_w = PAVEMENT_OUT - AVENUE_HALF - 0.3
        pave = piece("Pavement", BOX, "Pavement", (side * (AVENUE_HALF + 0.3 + walk_w / 2), 0.07, mid),
                     (walk_w, 0.14, length), shadows=False)
        return group(name, [kerb, pave])

    def cross_street(self, k, zc):
        """A street across the avenue at zc, to the world's edge on both sides; one side may bend."""
        parts = []
        span = HALF_WIDTH - 4 - PAVEMENT_OUT
        for side in (-1, 1):
            label = "L" if side < 0 else "R"
            bend = self.rng.random() < 0.45 and zc > 0 and zc + 60 < self.length
            straight = span if not bend else self.rng.uniform(16, 26)
            cx = side * (PAVEMENT_OUT + straight / 2)
            # The street's asphalt reaches the avenue's kerb line; its pavements start at the avenue's.
            mouth = PAVEMENT_OUT - AVENUE_HALF
            parts.append(self.road_strip(f"Street{label}", "Street", cx - side * mouth / 2, zc, STREET_HALF * 2, straight + mouth,
                                         0.02, 90, drivable=True))
            for s2 in (-1, 1):
                parts.append(piece(f"Walk{label}{'N' if s2 > 0 else 'S'}", BOX, "Pavement",
                                   (cx, 0.07, zc + s2 * (STREET_HALF + 1.5)), (straight, 0.14, 3), shadows=False))
            self.reserve(min(cx - straight / 2, cx + straight / 2) - 1, max(cx - straight / 2, cx + straight / 2) + 1,
                         zc - STREET_HALF - 3, zc + STREET_HALF + 3)
            if bend:
                parts += self.bend(label, side, side * (PAVEMENT_OUT + straight), zc)
            else:
                parts.append(self.dead_end(f"Barrier{label}", side * (HALF_WIDTH - 4.5), zc))
        # Give-way lines where each side street meets the avenue, across its lane in.
        for side in (-1, 1):
            parts.append(self.road_strip(f"StopLine{'L' if side < 0 else 'R'}", "RoadPaint", side * (AVENUE_HALF + 1.2),
                                         zc + side * STREET_HALF / 2, 0.4, STREET_HALF - 0.4, 0.035))
        # The crossing itself is plain asphalt, with zebras on the avenue either side.
        parts.append(self.road_strip("Crossing", "Asphalt", 0, zc, 14, STREET_HALF * 2 + 2, 0.03))
        for s2 in (-1, 1):
            parts.append(self.road_strip(f"Zebra{'N' if s2 > 0 else 'S'}", "Zebra", 0, zc + s2 * (STREET_HALF + 3.5),
                                         13, 3, 0.04))
        return group(f"Junction{k}", parts)

    def bend(self, label, side, x_start, zc):
        """A quarter turn toward +z and a run alongside the avenue: the street leads on into the town."""
        parts = []
        radius = 12.0
        steps = 5
        cx, cz = x_start, zc + radius  # centre of the arc
        for i in range(steps):
            a0, a1 = (i / steps) * 90, ((i + 1) / steps) * 90
            am = math.radians((a0 + a1) / 2)
            px = cx + side * radius * math.sin(am)
            pz = cz - radius * math.cos(am)
            # Long enough that neighbouring pieces meet at the outer edge, where turned pieces part.
            chord = 2 * radius * math.sin(math.radians(90 / steps / 2)) + 2 * STREET_HALF * math.tan(math.radians(90 / steps / 2))
            yaw = side * (90 - (a0 + a1) / 2)
            parts.append(self.road_strip(f"Bend{label}{i}", "Street", px, pz, STREET_HALF * 2, chord, 0.02 + 0.001 * (i % 2), yaw,
                                         drivable=True))
        run_x = x_start + side * radius
        run_len = min(60.0, self.length - zc - radius)
        run_z = zc + radius + run_len / 2
        parts.append(self.road_strip(f"Run{label}", "Street", run_x, run_z, STREET_HALF * 2, run_len, 0.02, drivable=True))
        for s2 in (-1, 1):
            parts.append(piece(f"RunWalk{label}{'O' if s2 * side > 0 else 'I'}", BOX, "Pavement",
                               (run_x + s2 * (STREET_HALF + 1.5), 0.07, run_z), (3, 0.14, run_len), shadows=False))
        parts.append(self.dead_end(f"RunBarrier{label}", run_x, zc + radius + run_len - 0.5, across_z=True))
        lo, hi = sorted((x_start, run_x + side * (STREET_HALF + 3)))
        self.reserve(lo - 1, hi + 1, zc - STREET_HALF - 3, zc + radius + run_len + 1)
        return parts

    def ring_road(self, zc, inner, outer, top):
        """The drawn ring is one disc; the wheels need road under it too. Turned boxes round the lane,
        each its own collider tagged "Road" (20 cm deep, its top flush with the disc), long enough at
        the outer edge that neighbours meet."""
        steps = 24
        chord = 2 * outer * math.tan(math.pi / steps)
        mid = (inner + outer) / 2
        parts = []
        for i in range(steps):
            a = 2 * math.pi * i / steps
            parts.append({"name": f"RingRoad{i}", "tag": "Road",
                          "position": [r3(mid * math.cos(a)), r3(top), r3(zc + mid * math.sin(a))],
                          "scale": [r3(outer - inner), 1, r3(chord)], "rotation": [0, r3(-math.degrees(a)) + 0.0, 0],
                          "components": [{"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.1, 0]}]})
        return group("RingRoad", parts)

    def dead_end(self, name, x, z, across_z=False):
        """Red and white boards where a street stops at the town's edge."""
        size = (STREET_HALF * 2 + 1, 1.1, 0.4) if across_z else (0.4, 1.1, STREET_HALF * 2 + 1)
        return piece(name, BOX, "Barrier", (x, 0.55, z), size, collider=True)

    def roundabout_piece(self):
        zc = self.avenue_end + 16
        parts = [
            piece("Ring", CYLINDER, "Asphalt", (0, 0.015, zc), (36, 0.03, 36), shadows=False),
            piece("IslandKerb", CYLINDER, "Kerb", (0, 0.1, zc), (15.6, 0.2, 15.6), shadows=False),
            piece("Island", CYLINDER, "Lawn", (0, 0.12, zc), (15, 0.22, 15), shadows=False),
            piece("Plinth", BOX, "Concrete", (0, 0.9, zc), (3, 1.6, 3), collider=True),
            piece("Column", CYLINDER, "Stone", (0, 5.5, zc), (1.2, 8, 1.2)),
            piece("Statue", SPHERE, "Bronze", (0, 10.2, zc), (1.8, 1.8, 1.8)),
            self.ring_road(zc, 7.8, 18.0, 0.03),
        ]
        for side in (-1, 1):
            label = "L" if side < 0 else "R"
            length = HALF_WIDTH - 4 - 17
            cx = side * (17 + length / 2)
            parts.append(self.road_strip(f"Exit{label}", "Street", cx, zc, STREET_HALF * 2, length, 0.02, 90, drivable=True))
            parts.append(self.dead_end(f"ExitBarrier{label}", side * (HALF_WIDTH - 4.5), zc))
        for i in range(4):
            a = math.radians(45 + 90 * i)
            parts += self.tree(f"IslandTree{i}", 4.6 * math.cos(a), zc + 4.6 * math.sin(a), 0.8)
        self.reserve(-19, 19, zc - 19, zc + 19)
        self.reserve(-HALF_WIDTH, HALF_WIDTH, zc - STREET_HALF - 2, zc + STREET_HALF + 2)
        return group("Roundabout", parts)

    def far_end(self):
        """Where the avenue meets a street along the town's far side."""
        zc = self.avenue_end + STREET_HALF
        parts = [self.road_strip("Street", "Street", 0, zc, STREET_HALF * 2, 2 * HALF_WIDTH - 8, 0.02, 90,
                                 drivable=True)]
        for side in (-1, 1):
            parts.append(self.dead_end(f"Barrier{'L' if side < 0 else 'R'}", side * (HALF_WIDTH - 4.5), zc))
        parts.append(piece("Walk", BOX, "Pavement", (0, 0.07, zc + STREET_HALF + 1.5), (2 * HALF_WIDTH - 8, 0.14, 3),
                           shadows=False))
        self.reserve(-HALF_WIDTH, HALF_WIDTH, zc - STREET_HALF - 1, zc + STREET_HALF + 3)
        return group("FarEnd", parts)

    def tree(self, name, x, z, size=1.0):
        h = self.rng.uniform(2.6, 4.0) * size
        crown = self.rng.uniform(3.2, 4.6) * size
        leaves = self.n(f"Leaves{self.rng.randrange(3)}")
        return [group(name, [
            piece("Trunk", CYLINDER, "Bark", (0, h / 2, 0), (0.3 * size, h, 0.3 * size), collider=True),
            piece("Crown", SPHERE, leaves, (0, h + crown * 0.3, 0), (crown, crown * 1.1, crown))], (x, 0, z))]

    def lamp(self, name, x, z, facing):
        """A street lamp on the kerb, its arm over the road; at night its light pools on the road."""
        o = group(name, [
            piece("Pole", CYLINDER, "LampPole", (0, 3.5, 0), (0.18, 7, 0.18), collider=True, shadows=False),
            # Arm and lamp in one piece: what a phone draws is counted in pieces.
            piece("Head", BOX, self.n("LampHead"), (facing * 1.0, 6.95, 0), (2.0, 0.14, 0.3), shadows=False)], (x, 0, z))
        self.lamps.append((x + facing * 1.7, 6.6, z))
        return o

    # -- districts --------------------------------------------------------------------------------

    def building(self, name, x0, x1, z0, z1, kind, facing):
        """A block of floors over a footprint; facing is the side (+-1 in x) its front looks to."""
        w, d = x1 - x0, z1 - z0
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        t = self.theme
        out = []
        if kind == "house":
            floors = self.rng.choice([2, 2, 3])
            h = floors * FLOOR
            mat = self.n(self.rng.choice(t["houses"]))
            out.append(piece(name, BOX, mat, (cx, h / 2, cz), (w, h, d), collider=True))
            # A box turned 45 degrees about the ridge, squashed by its holder: a gable roof.
            span, ridge = (w, d) if w < d else (d, w)
            side = span / math.sqrt(2) * 1.08
            turned = (0, 0, 45) if w < d else (45, 0, 0)
            size = (side, side, ridge * 1.04) if w < d else (ridge * 1.04, side, side)
            roof = piece("Tiles", BOX, self.rng.choice(["RoofTiles", "RoofSlate"]), (0, 0, 0), size, turned)
            out.append({"name": f"{name}Roof", "position": [r3(cx), r3(h), r3(cz)], "scale": [1, 0.5, 1],
                        "children": [roof]})
        else:
            lo, hi = t["floors"] if kind == "tower" else (1, 3)
            floors = self.rng.randint(lo, hi)
            h = floors * FLOOR
            mat = self.n(self.rng.choice(t["facades"]))
            kids = [piece("Parapet", BOX, "RoofFlat", (0, 0.5 + 0.3 / h, 0), (1.02, 0.6 / h, 1.02), shadows=False)]
            if kind == "shop":
                # Shop windows and an awning along the ground floor's front.
                sx = facing * (0.5 + 0.15 / w)
                kids.append(piece("ShopFront", BOX, self.n("ShopWindow"), (sx, (-0.5 + 1.6 / h), 0), (0.3 / w, 2.6 / h, 0.9),
                                  shadows=False))
                kids.append(piece("Awning", BOX, self.rng.choice(AWNINGS), (facing * (0.5 + 0.8 / w), -0.5 + 3.05 / h, 0),
                                  (1.6 / w, 0.12 / h, 0.92)))
                kids.append(piece("Sign", BOX, self.n(self.rng.choice(SIGNS)), (facing * (0.5 + 0.06 / w), -0.5 + 3.7 / h, 0),
                                  (0.12 / w, 0.7 / h, 0.6), shadows=False))
            if floors >= 8 and self.rng.random() < 0.5:
                kids.append(piece("Tower", BOX, mat, (0, 0.5 + 3 / h, 0), (0.5, 6 / h, 0.5)))
            out.append(piece(name, BOX, mat, (cx, h / 2, cz), (w, h, d), collider=True, children=kids))
        return out

    def district(self, side, z_a, z_b, k):
        """Fills one side of the avenue between two crossings with lots of the level's kinds."""
        label = f"Block{k}{'L' if side < 0 else 'R'}"
        out = []
        kinds = self.theme["mix"]
        z = z_a + 1
        i = 0
        while z < z_b - 8:
            kind = self.rng.choice(kinds)
            depth = {"tower": (14, 24), "shop": (10, 16), "house": (9, 12), "park": (16, 30), "carpark": (18, 24),
                     "yard": (16, 26)}[kind]
            lot = self.rng.uniform(*{"tower": (14, 22), "shop": (10, 16), "house": (10, 13), "park": (18, 30),
                                      "carpark": (20, 28), "yard": (18, 30)}[kind])
            lot = min(lot, z_b - 1 - z)
            if lot < 8:
                break
            d = self.rng.uniform(*depth)
            x_in, x_out = BUILD_LINE + (3 if kind == "house" else 0), BUILD_LINE + d
            if kind in ("park", "carpark", "yard"):
                x_in = BUILD_LINE
            x0, x1 = (x_in, x_out) if side > 0 else (-x_out, -x_in)
            if self.free(x0, x1, z, z + lot):
                out += self.lot(f"{label}Lot{i}", kind, x0, x1, z, z + lot, side)
                self.reserve(x0, x1, z, z + lot)
            z += lot + self.rng.uniform(1.0, 3.0)
            i += 1
        # A second row further out, higher, seen over the first.
        z = z_a + 1
        while z < z_b - 10:
            lot = min(self.rng.uniform(14, 26), z_b - 1 - z)
            if lot < 10:
                break
            x_in = BUILD_LINE + 28 + self.rng.uniform(0, 4)
            x_out = min(HALF_WIDTH - 6, x_in + self.rng.uniform(14, 24))
            x0, x1 = (x_in, x_out) if side > 0 else (-x_out, -x_in)
            if self.free(x0, x1, z, z + lot) and x_out - x_in > 8:
                kind = "tower" if self.rng.random() < 0.7 else "shop"
                out += self.building(f"{label}Back{i}", x0, x1, z, z + lot, kind, -side)
                self.reserve(x0, x1, z, z + lot)
            z += lot + self.rng.uniform(2, 5)
            i += 1
        return group(label, out)

    def lot(self, name, kind, x0, x1, z0, z1, side):
        if kind in ("tower", "shop", "house"):
            out = self.building(name, x0, x1, z0, z1, kind, -side)
            if kind == "house":
                # A front garden behind a low fence along the pavement.
                fx = (x0 if side > 0 else x1) - side * 1.2
                out.append(piece(f"{name}Fence", BOX, "Fence", (fx, 0.5, (z0 + z1) / 2), (0.08, 1.0, z1 - z0), collider=True))
                if self.rng.random() < 0.6:
                    out += self.tree(f"{name}Tree", (x0 + x1) / 2 - side * 2.5, z0 + 2, 0.7)
            return out
        if kind == "park":
            out = [piece(name, BOX, "Lawn", ((x0 + x1) / 2, 0.02, (z0 + z1) / 2), (x1 - x0, 0.04, z1 - z0), shadows=False)]
            path_x = (x0 + x1) / 2
            out.append(piece(f"{name}Path", BOX, "Gravel", (path_x, 0.05, (z0 + z1) / 2), (2.2, 0.04, z1 - z0), shadows=False))
            for t in range(self.rng.randint(3, 5)):
                tx = self.rng.uniform(x0 + 2, x1 - 2)
                if abs(tx - path_x) < 2.5:
                    tx = path_x + (3 if tx >= path_x else -3)
                out += self.tree(f"{name}Tree{t}", tx, self.rng.uniform(z0 + 2, z1 - 2))
            for b in range(2):
                bz = z0 + (z1 - z0) * (0.3 + 0.4 * b)
                out.append(self.bench(f"{name}Bench{b}", path_x + 1.8, bz))
            return out
        if kind == "carpark":
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            out = [piece(name, BOX, "CarPark", (cx, 0.03, cz), (x1 - x0, 0.04, z1 - z0), shadows=False)]
            out.append(piece(f"{name}Wall", BOX, "Wall", (x1 if side > 0 else x0, 0.6, cz), (0.3, 1.2, z1 - z0), collider=True))
            bay_x = (x1 - 3) if side > 0 else (x0 + 3)
            for c in range(int((z1 - z0 - 2) // 2.5)):
                if self.rng.random() < 0.45:
                    out.append(self.parked_car(f"{name}Car{c}", bay_x, z0 + 2.25 + c * 2.5))
            return out
        # A yard: a walled plot with a low shed and a gate in the wall.
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        out = [piece(name, BOX, "Concrete", (cx, 0.02, cz), (x1 - x0, 0.04, z1 - z0), shadows=False)]
        front = x0 if side > 0 else x1
        out.append(piece(f"{name}WallA", BOX, "Wall", (front, 1.1, z0 + (z1 - z0) * 0.3), (0.3, 2.2, (z1 - z0) * 0.6), collider=True))
        out.append(piece(f"{name}WallB", BOX, "Wall", (front, 1.1, z1 - (z1 - z0) * 0.15), (0.3, 2.2, (z1 - z0) * 0.3), collider=True))
        sx0, sx1 = (cx, x1 - 1) if side > 0 else (x0 + 1, cx)
        out.append(piece(f"{name}Shed", BOX, self.n("Warehouse"), ((sx0 + sx1) / 2, 3, cz), (sx1 - sx0, 6, (z1 - z0) * 0.7), collider=True))
        return out

    def bench(self, name, x, z):
        return group(name, [
            piece("Seat", BOX, "Wood", (0, 0.45, 0), (0.5, 0.08, 1.8)),
            piece("Back", BOX, "Wood", (0.22, 0.75, 0), (0.08, 0.4, 1.8)),
            piece("Legs", BOX, "LampPole", (0, 0.2, 0), (0.4, 0.4, 1.6))], (x, 0, z))

    def kerb_parking(self, spans, junctions):
        """Cars parked along the left-hand kerb (the oncoming side, clear of the player's stops and
        bays), nose to tail with gaps, facing the way that lane runs; solid, never moving."""
        rng = random.Random(self.number * 31 + (7 if self.night else 0))
        busy = list(spans) + [(j - STREET_HALF - 4, j + STREET_HALF + 4) for j in junctions]
        busy.append((self.rules["finish_z"] - 14, self.rules["finish_z"] + 14))
        out = []
        z, k = self.z0 + 26, 0
        while z < self.avenue_end - 12:
            kind, size = TRAFFIC_KINDS[rng.randrange(3)]
            length = size[2]
            if all(z + length / 2 + 1 < a or z - length / 2 - 1 > b for a, b in busy) and rng.random() < 0.85:
                x = -(AVENUE_HALF - 0.15 - size[0] / 2)
                paint = TRAFFIC_PAINTS[rng.randrange(len(TRAFFIC_PAINTS))]
                body = kind_body(kind, size, paint, self.night, lamps=False)
                out.append({"name": f"KerbCar{k}", "position": [r3(x), r3(size[1] / 2), r3(z)], "rotation": [0, 180, 0],
                            "components": [{"type": "BoxCollider", "size": [r3(v) for v in size]}], "children": body})
                k += 1
            z += length + rng.uniform(1.2, 4)
        return group("KerbCars", out)

    def pedestrians(self, junctions, light):
        """People of the town: walkers up and down each pavement between the crossings, and a few
        who cross the avenue on the zebra at the red light, while the traffic has red. Returns the
        routes (objects of waypoints) and the people, as (routes, people)."""
        rng = random.Random(self.number * 53 + (3 if self.night else 0))
        fz, sz = self.rules["fuel_z"], self.rules["stop_z"]
        routes, people = [], []

        def person(route_name, points, crossing=-1):
            k = len(people)
            routes.append({"name": route_name, "children": [{"name": f"P{i}", "position": [r3(v) for v in p]}
                                                             for i, p in enumerate(points)]})
            start = rng.randrange(len(points) - 1)
            t = rng.uniform(0.1, 0.9) if crossing < 0 else 0.0
            a, b = points[start], points[start + 1]
            at = [a[i] + (b[i] - a[i]) * t for i in range(3)]
            comp = {"type": "Pedestrian", "waypoints": [f"WalkRoutes/{route_name}/P{i}" for i in range(len(points))],
                    "speed": r3(rng.uniform(1.1, 1.5)), "next_waypoint": start + 1}
            if crossing >= 0:
                comp.update({"crossing_from": crossing, "light": light})
            people.append({"name": f"Person{k}", "position": [r3(v) for v in at],
                           "components": [comp],
                           "children": person_parts(rng.choice(SHIRTS), rng.choice(TROUSERS))})

        walk_x = AVENUE_HALF + 1.7
        for side in (-1, 1):
            gaps = [(j - STREET_HALF - 1, j + STREET_HALF + 1) for j in junctions]
            if side < 0:
                gaps.append((fz - 11, fz + 11))
            start = self.z0 + 4
            for a, b in sorted(gaps) + [(self.avenue_end - 4, self.avenue_end - 4)]:
                if a - start > 14:
                    for lane in range(1 + int((a - start) / 60)):
                        x = side * (walk_x + (0.5 if lane % 2 else 0))
                        person(f"{'L' if side < 0 else 'R'}{len(routes)}", [[x, 0.14, start + 1], [x, 0.14, a - 1]])
                start = max(start, b)
        # The zebra past the red light: from the pavement's middle to the kerb, across, and on.
        zc = sz + 5.8
        for k in range(3):
            s = 1 if k % 2 == 0 else -1
            points = [[s * (walk_x + 0.6), 0.14, zc + s * (4 + 2 * k)], [s * (AVENUE_HALF + 0.6), 0.14, zc + 0.6 * (k - 1)],
                      [-s * (AVENUE_HALF + 0.6), 0.02, zc + 0.6 * (k - 1)], [-s * (walk_x + 0.6), 0.14, zc - s * (4 + 2 * k)]]
            person(f"Zebra{k}", points, crossing=1)
        return routes, people

    def parked_car(self, name, x, z):
        paint = f"ParkedCar{self.rng.randrange(5)}"
        return group(name, [
            piece("Body", BOX, paint, (0, 0.55, 0), (4.2, 0.7, 1.8), collider=True),
            piece("Cabin", BOX, "Glass", (-0.1, 1.15, 0), (2.2, 0.55, 1.55))], (x, 0, z))

    # -- the rules' surroundings ------------------------------------------------------------------

    def furniture(self):
        """Looks for the objects the rules placed: a bus shelter at each stop, a fuel station at the
        fuel point, a booth at the gate, a pole and a crossing at the red light, a finish bay."""
        r = self.rules
        out = []
        for k, z in enumerate(r["bus_stops"]):
            out.append(self.shelter(f"Shelter{k + 1}", z))
        out.append(self.fuel_station(r["fuel_z"]))
        gz = r["gate_z"]
        out.append(piece("GateBooth", BOX, self.n("Booth"), (-9.0, 1.4, gz - 1.5), (2.2, 2.8, 2.2), collider=True, children=[
            piece("Roof", BOX, "RoofFlat", (0, 0.55, 0), (1.15, 0.1, 1.15))]))
        out.append(piece("GatePost", BOX, "Barrier", (-7.2, 0.8, gz), (0.5, 1.6, 0.5), shadows=False))
        sz = r["stop_z"]
        # The red light's lamp hangs at (7.5, 5.5, stop_z + 3): a pole and an arm hold it up.
        out.append(group("Signal", [
            piece("Pole", CYLINDER, "LampPole", (0.8, 3.25, 0.4), (0.22, 6.5, 0.22), shadows=False),
            piece("Housing", BOX, "Trim", (0, 5.0, 0.32), (0.75, 1.9, 0.3))], (7.5, 0, sz + 3)))
        out.append(self.road_strip("StopLine", "RoadPaint", 3.5, sz + 3.4, 6.8, 0.4, 0.04))
        out.append(self.road_strip("SignalZebra", "Zebra", 0, sz + 5.8, 13, 3, 0.04))
        fz, fx = r["finish_z"], r["finish_x"]
        side = 1 if fx > 0 else -1
        out.append(group("FinishSign", [
            piece("Pole", CYLINDER, "LampPole", (0, 1.6, 0), (0.12, 3.2, 0.12), shadows=False),
            piece("Plate", BOX, self.n("ParkSign"), (0, 3.0, 0), (0.1, 0.9, 0.9), shadows=False)], (side * 8.0, 0, fz - 6.5)))
        return group("Furniture", out)

    def shelter(self, name, z):
        """A glass shelter on the pavement behind the waiting passengers, and the stop's sign."""
        return group(f"{name}", [
            piece("Roof", BOX, "ShelterRoof", (0, 2.6, 0), (1.9, 0.1, 4.8)),
            piece("Back", BOX, "ShelterGlass", (0.85, 1.35, 0), (0.05, 2.3, 4.6), shadows=False),
            piece("SideA", BOX, "ShelterGlass", (0.1, 1.35, -2.3), (1.5, 2.3, 0.05), shadows=False),
            piece("PostA", BOX, "ShelterFrame", (-0.85, 1.3, -2.35), (0.08, 2.6, 0.08), shadows=False),
            piece("PostB", BOX, "ShelterFrame", (-0.85, 1.3, 2.35), (0.08, 2.6, 0.08), shadows=False),
            piece("Seat", BOX, "Wood", (0.55, 0.5, 0.4), (0.45, 0.06, 2.6)),
            piece("Ad", BOX, self.n("ShelterAd"), (0.82, 1.35, 1.6), (0.06, 1.7, 1.1), shadows=False),
            piece("SignPole", CYLINDER, "LampPole", (-1.9, 1.5, -4.5), (0.1, 3.0, 0.1), shadows=False),
            piece("Sign", CYLINDER, self.n("BusSign"), (-1.9, 3.0, -4.5), (0.6, 0.05, 0.6), (90, 90, 0), shadows=False),
        ], (10.0, 0, z))

    def fuel_station(self, z):
        """A forecourt and canopy behind the pump at (-6.5, fuel_z)."""
        cx = -12.5
        kids = [
            piece("Forecourt", BOX, "Concrete", (cx, 0.05, z), (11, 0.1, 22), shadows=False),
            piece("Canopy", BOX, "Canopy", (cx + 1, 5.4, z), (12, 0.5, 12), children=[
                piece("Band", BOX, self.n("CanopyBand"), (0, 0, 0), (1.01, 0.7, 1.01), shadows=False)]),
            piece("PillarA", BOX, "Canopy", (cx - 3, 2.6, z - 4), (0.4, 5.2, 0.4), collider=True),
            piece("PillarB", BOX, "Canopy", (cx - 3, 2.6, z + 4), (0.4, 5.2, 0.4), collider=True),
            piece("Island", BOX, "Kerb", (-6.5, 0.1, z), (1.3, 0.2, 3.0), shadows=False),
            piece("Kiosk", BOX, self.n("Kiosk"), (cx - 5.5, 1.8, z + 9), (6, 3.6, 7), collider=True),
            piece("PriceSign", BOX, self.n("PriceSign"), (-8.6, 2.6, z - 12), (0.3, 3.6, 1.8), collider=True),
        ]
        self.reserve(-18.5, -7, z - 12, z + 13)
        return group("FuelStation", kids)

    # -- traffic ----------------------------------------------------------------------------------

    def lane_loop(self):
        """The loop computer-driven cars follow, driving on the right: up the avenue's right-hand
        lane, round the roundabout or a U-turn in the far street, down the other lane and back
        through the crossing behind the start. Corners are arcs of a few points."""
        def arc(cx, cz, radius, a0, a1, steps):
            # Angles from +x towards +z: anticlockwise seen from above.
            return [[r3(cx + radius * math.cos(math.radians(a0 + (a1 - a0) * i / steps))), LANE_Y,
                     r3(cz + radius * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))] for i in range(steps + 1)]
        south = -30.0  # the crossing behind the start
        if self.roundabout:
            zc = self.avenue_end + 16
            entry = math.degrees(math.asin(LANE / RING_LANE))
            far = arc(0, zc, RING_LANE, -90 + entry, 270 - entry, 16)
        else:
            far = arc(0, self.avenue_end + 2, LANE, 0, 180, 6)
        near = arc(0, south, LANE, 180, 360, 6)
        return near[-1:] + far + near[:-1]

    def traffic_starts(self, loop, count, more=0):
        """Where each of count cars starts: spread evenly round the loop, with the index of the
        point it drives to next. Then `more` cars spread evenly over the loop after its first leg
        (the player's lane up the avenue) and before its last corner (behind the start), so the
        road ahead of the start is clear when the level begins and the town's cars meet the player
        coming the other way, or come up behind it through the crossing."""
        legs = [math.dist(loop[i], loop[(i + 1) % len(loop)]) for i in range(len(loop))]
        total = sum(legs)
        starts = []
        places = [total * k / count for k in range(count)]
        # Nor on the corner behind the start, where a car comes round on whatever stands there.
        end = total - sum(legs[-6:]) - 8
        places += [legs[0] + (end - legs[0]) * (j + 0.5) / more for j in range(more)]
        for d in places:
            i = 0
            while d > legs[i]:
                d -= legs[i]
                i += 1
            a, b = loop[i], loop[(i + 1) % len(loop)]
            t = d / legs[i]
            starts.append(([r3(a[j] + (b[j] - a[j]) * t) for j in range(3)], (i + 1) % len(loop)))
        return starts

    # -- edges and horizon ------------------------------------------------------------------------

    def edges(self):
        """Walls round the town: a vehicle cannot leave it, and the camera always sees a place."""
        mid = (self.z0 + self.z1) / 2
        depth = self.z1 - self.z0
        # Thick enough outward that a vehicle at its top speed (50 m/s, a metre a physics step)
        # is pushed back from the inner face, never through to the far one; the inner faces stand
        # where the town ends.
        t = WALL_THICKNESS
        side_x = HALF_WIDTH - 0.5 + t / 2
        out = [
            piece("WallW", BOX, "Wall", (-side_x, 1.5, mid), (t, 3, depth + 2 + 2 * t), collider=True),
            piece("WallE", BOX, "Wall", (side_x, 1.5, mid), (t, 3, depth + 2 + 2 * t), collider=True),
            piece("WallS", BOX, "Wall", (0, 1.5, self.z0 - 0.5 - t / 2), (2 * HALF_WIDTH, 3, t), collider=True),
            piece("WallN", BOX, "Wall", (0, 1.5, self.z1 + 0.5 + t / 2), (2 * HALF_WIDTH, 3, t), collider=True),
        ]
        # The avenue's own ends: a row of houses behind the start, buildings past the far street.
        for end, z in (("S", self.z0 + 6), ("N", self.z1 - 8)):
            # Rows of buildings along the two ends, where the streets leave room.
            x = -HALF_WIDTH + 4
            i = 0
            while x < HALF_WIDTH - 8:
                w = min(self.rng.uniform(10, 18), HALF_WIDTH - 1.5 - x)
                if self.free(x, x + w, z - 5, z + 5):
                    out += self.building(f"Edge{end}{i}", x, x + w, z - 5, z + 5, "tower", 1)
                    self.reserve(x, x + w, z - 5, z + 5)
                x += w + self.rng.uniform(1, 3)
                i += 1
        return group("Edges", out)

    def horizon(self):
        """A skyline and hills beyond the walls, seen over the town and into the fog."""
        out = []
        mat = self.n("Skyline")
        for k in range(18):
            side = -1 if k % 2 else 1
            z = self.z0 - 40 + (self.z1 - self.z0 + 80) * (k // 2) / 8 + self.rng.uniform(-6, 6)
            x = side * (HALF_WIDTH + self.rng.uniform(25, 70))
            w, d = self.rng.uniform(20, 40), self.rng.uniform(20, 40)
            h = self.rng.uniform(18, 60) * self.theme["skyline"]
            out.append(piece(f"Tower{k}", BOX, mat, (x, h / 2, z), (w, h, d), shadows=False))
        for end, z in (("S", self.z0 - 70), ("N", self.z1 + 70)):
            for k in range(4):
                x = -90 + 60 * k + self.rng.uniform(-10, 10)
                w, h = self.rng.uniform(18, 34), self.rng.uniform(20, 55) * self.theme["skyline"]
                out.append(piece(f"Tower{end}{k}", BOX, mat, (x, h / 2, z + self.rng.uniform(-15, 15)), (w, h, 20), shadows=False))
        hill = self.n("Hill")
        for k in range(6):
            a = 2 * math.pi * k / 6 + self.rng.uniform(-0.2, 0.2)
            dist = 230 + self.rng.uniform(0, 60)
            x, z = dist * math.sin(a), (self.z0 + self.z1) / 2 + dist * math.cos(a) * 1.2
            s = self.rng.uniform(160, 260)
            out.append(piece(f"Hill{k}", SPHERE, hill, (x, -s * 0.18, z), (s, s * 0.55, s), shadows=False))
        return group("Horizon", out)

    # -- the whole ---------------------------------------------------------------------------------

    def build(self):
        junctions = self.pick_junctions()
        parts = [self.avenue(junctions)]  # its road pieces go to the level's "Road"
        parts += [self.cross_street(k, z) for k, z in enumerate(junctions)]
        parts.append(self.roundabout_piece() if self.roundabout else self.far_end())
        parts.append(self.furniture())
        # Lamps on both kerbs, staggered, clear of the crossings and the rules' objects.
        lamps = []
        spans = [(j - 8, j + 8) for j in junctions] + [(z - 9, z + 9) for z in self.rules["bus_stops"]]
        spans += [(self.rules["fuel_z"] - 12, self.rules["fuel_z"] + 12), (self.rules["stop_z"] - 2, self.rules["stop_z"] + 8)]
        spans += [(self.rules["gate_z"] - 3, self.rules["gate_z"] + 3)]
        z, i = self.z0 + 8, 0
        while z < self.avenue_end - 4:
            side = 1 if i % 2 else -1
            if all(not (a <= z <= b) for a, b in spans):
                lamps.append(self.lamp(f"Lamp{i}", side * (AVENUE_HALF + 0.8), z, -side))
            z += 16
            i += 1
        parts.append(group("Lamps", lamps))
        # Districts between the crossings, both sides.
        bounds = sorted(junctions)
        edges = [(self.z0 + 14, bounds[0] - STREET_HALF - 3)]
        for a, b in zip(bounds, bounds[1:] + [self.avenue_end]):
            edges.append((a + STREET_HALF + 3, b - STREET_HALF - 3))
        blocks = []
        for k, (a, b) in enumerate(edges):
            if b - a > 10:
                for side in (-1, 1):
                    blocks.append(self.district(side, a, b, k))
        parts.append(group("Districts", blocks))
        # Street trees along the pavement where nothing else stands.
        trees = []
        for t in range(self.theme["street_trees"]):
            side = -1 if t % 2 else 1
            z = self.rng.uniform(self.z0 + 10, self.avenue_end - 10)
            if all(not (a - 2 <= z <= b + 2) for a, b in spans) and all(abs(z - lz) > 4 for _, _, lz in self.lamps):
                trees += self.tree(f"StreetTree{t}", side * (PAVEMENT_OUT - 1.2), z, 0.8)
        parts.append(group("StreetTrees", trees))
        parts.append(self.kerb_parking(spans, junctions))
        self.walk_routes, self.people = self.pedestrians(junctions, "RedLight")
        parts.append(self.edges())
        parts.append(self.horizon())
        if self.night:
            parts.append(group("LampLights", [point_light(f"Light{i}", p, (1.0, 0.82, 0.55, 1), 4.0, 20)
                                              for i, p in enumerate(self.lamps)]))
        return group("World", parts)


THEMES = [
    # Each level number gets a town of its own: what stands on its lots, how tall, its colours.
    {"name": "high street", "mix": ["shop", "shop", "tower", "house", "park"], "floors": (3, 8),
     "facades": ["Facade0", "Facade1", "Facade2"], "houses": ["Brick0", "Brick1"], "street_trees": 14, "skyline": 1.0},
    {"name": "docks", "mix": ["yard", "yard", "carpark", "tower", "shop"], "floors": (2, 5),
     "facades": ["Facade3", "Facade4"], "houses": ["Brick1"], "street_trees": 4, "skyline": 0.7},
    {"name": "downtown", "mix": ["tower", "tower", "shop", "carpark", "park"], "floors": (6, 16),
     "facades": ["Facade2", "Facade4", "Facade5"], "houses": ["Brick0"], "street_trees": 10, "skyline": 1.6},
    {"name": "suburb", "mix": ["house", "house", "house", "park", "shop"], "floors": (2, 4),
     "facades": ["Facade0", "Facade1"], "houses": ["Brick0", "Brick1", "Brick2"], "street_trees": 22, "skyline": 0.6},
    {"name": "old town", "mix": ["shop", "house", "tower", "park"], "floors": (3, 5),
     "facades": ["Facade1", "Facade3", "Facade0"], "houses": ["Brick1", "Brick2"], "street_trees": 12, "skyline": 0.8},
]
AWNINGS = ["AwningRed", "AwningGreen", "AwningBlue", "AwningStripe"]
SIGNS = ["SignRed", "SignBlue", "SignYellow"]
# Materials with a version of their own in night levels: lit windows, lamps and signs.
NIGHT_VARIANTS = {"Facade0", "Facade1", "Facade2", "Facade3", "Facade4", "Facade5", "Brick0", "Brick1", "Brick2",
                  "ShopWindow", "SignRed", "SignBlue", "SignYellow", "LampHead", "Skyline", "Booth", "CanopyBand", "Kiosk",
                  "PriceSign", "ShelterAd", "BusSign", "ParkSign"}


def sky(number, night):
    """The level's sun (or moon) and the sky's colour at the horizon. By day the sun stands behind
    the driver's left shoulder, so what the chase camera sees is lit; two levels play in the
    evening with a low sun ahead. At night the moon hangs low ahead, where the camera sees it
    (its light is too weak for its side to matter)."""
    if night:
        return {"rotation": [10, 160, 0], "color": [0.55, 0.62, 0.9, 1], "intensity": 0.12, "horizon": [0.05, 0.07, 0.14, 1]}
    if number in (5, 10):
        return {"rotation": [7, 202, 0], "color": [1.0, 0.76, 0.5, 1], "intensity": 1.25, "horizon": [0.94, 0.74, 0.58, 1]}
    return {"rotation": [42, 35, 0], "color": [1, 0.95, 0.85, 1], "intensity": 1.05, "horizon": [0.72, 0.82, 0.92, 1]}


def car_body(paint, night):
    """What a computer-driven car looks like inside its 1.8 x 1.4 x 4 m collider: body, glass
    cabin, wheels and lamps (lit at night)."""
    head = "HeadLight" if night else "LampHead"
    parts = [piece("Body", BOX, paint, (0, -0.2, 0), (1.8, 0.7, 4.0)),
             piece("Cabin", BOX, "Glass", (0, 0.4, -0.25), (1.6, 0.55, 2.1)),
             piece("Lamps", BOX, head, (0, -0.15, 2.0), (1.5, 0.14, 0.04), shadows=False),
             piece("Tail", BOX, "TailLight", (0, -0.1, -2.0), (1.5, 0.14, 0.04), shadows=False)]
    for k, (x, z) in enumerate([(-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)]):
        parts.append(piece(f"Wheel{k}", 4, "Vehicle1Rim", (x, -0.42, z), (0.25, 0.66, 0.66), shadows=False))
    return parts + car_trim(1.8, -0.2 - 0.35, 4.0, 0.2)


# The town's other cars, beyond the first three: (kind, collider size x/y/z). Each looks its kind
# at a glance by its proportions: a hatch short and tall at the back, a saloon long and low, a van
# boxy and high, a taxi with its roof sign, a pickup with an open bed behind the cab.
TRAFFIC_KINDS = [("hatch", (1.7, 1.45, 3.7)), ("saloon", (1.8, 1.4, 4.4)), ("van", (1.95, 2.1, 4.8)),
                 ("taxi", (1.8, 1.4, 4.4)), ("pickup", (1.9, 1.6, 5.0))]
TRAFFIC_PAINTS = ["Traffic0", "Traffic1", "Traffic2", "ParkedCar0", "ParkedCar1", "ParkedCar2", "ParkedCar3", "ParkedCar4"]


def kind_body(kind, size, paint, night, lamps=True, bottom=None):
    """A car of a kind inside its collider: body, glass, wheels and lamps, a few boxes and four
    wheels, so a dozen of them cost little. Its wheels stand at `bottom` below its origin (the
    collider's lower face when None: the collider centred on the origin)."""
    w, h, length = size
    bottom = -h / 2 if bottom is None else bottom
    head = "HeadLight" if night else "LampHead"
    wheel_r = 0.33 if kind != "van" else 0.36
    body_h = {"hatch": 0.72, "saloon": 0.66, "van": 1.7, "taxi": 0.66, "pickup": 0.8}[kind]
    body_y = bottom + 0.25 + body_h / 2
    parts = [piece("Body", BOX, paint, (0, body_y, 0), (w, body_h, length))]
    top = bottom + 0.25 + body_h
    if kind == "hatch":
        parts.append(piece("Cabin", BOX, "Glass", (0, top + 0.27, -0.2), (w - 0.12, 0.54, length * 0.55)))
    elif kind in ("saloon", "taxi"):
        parts.append(piece("Cabin", BOX, "Glass", (0, top + 0.26, -0.15), (w - 0.16, 0.52, length * 0.45)))
        if kind == "taxi":
            parts.append(piece("Sign", BOX, "LampHead", (0, top + 0.6, -0.15), (0.6, 0.16, 0.25), shadows=False))
    elif kind == "van":
        parts.append(piece("Windscreen", BOX, "Glass", (0, top - 0.45, length / 2 - 0.02), (w - 0.2, 0.6, 0.06), shadows=False))
        parts.append(piece("SideGlass", BOX, "Glass", (0, top - 0.45, length / 2 - 0.6), (w + 0.02, 0.55, 0.8), shadows=False))
    elif kind == "pickup":
        parts.append(piece("Cab", BOX, "Glass", (0, top + 0.3, length * 0.12), (w - 0.12, 0.6, length * 0.3)))
        parts.append(piece("Bed", BOX, "Trim", (0, top - 0.05, -length * 0.27), (w - 0.2, 0.12, length * 0.42), shadows=False))
    if lamps:
        parts.append(piece("Lamps", BOX, head, (0, body_y + 0.05, length / 2), (w - 0.3, 0.14, 0.04), shadows=False))
        parts.append(piece("Tail", BOX, "TailLight", (0, body_y + 0.1, -length / 2), (w - 0.3, 0.14, 0.04), shadows=False))
    axle = length / 2 - 0.8
    for k, (x, z) in enumerate([(-1, axle), (1, axle), (-1, -axle), (1, -axle)]):
        parts.append(piece(f"Wheel{k}", 4, "Vehicle1Rim", (x * (w / 2 - 0.05), bottom + wheel_r, z),
                           (0.25, 2 * wheel_r, 2 * wheel_r), shadows=False))
    return parts + car_trim(w, bottom + 0.25, length, top + 0.08 if kind != "van" else top - 0.55)


def car_trim(w, sill, length, mirror_y):
    """What makes a box read as a car from the pavement, in five boxes: dark bumpers at both ends, a
    dark sill between the wheels and door mirrors."""
    return [piece("BumperFront", BOX, "Trim", (0, r3(sill + 0.12), r3(length / 2 + 0.04)), (r3(w + 0.04), 0.2, 0.12), shadows=False),
            piece("BumperRear", BOX, "Trim", (0, r3(sill + 0.12), r3(-length / 2 - 0.04)), (r3(w + 0.04), 0.2, 0.12), shadows=False),
            piece("Sill", BOX, "Trim", (0, r3(sill + 0.04), 0), (r3(w + 0.02), 0.08, r3(length * 0.45)), shadows=False),
            piece("MirrorL", BOX, "Trim", (r3(-w / 2 - 0.08), r3(mirror_y), r3(length * 0.18)), (0.14, 0.1, 0.08), shadows=False),
            piece("MirrorR", BOX, "Trim", (r3(w / 2 + 0.08), r3(mirror_y), r3(length * 0.18)), (0.14, 0.1, 0.08), shadows=False)]


SHIRTS = ["AwningRed", "AwningGreen", "AwningBlue", "SignYellow", "Passenger", "ParkedCar2"]
TROUSERS = ["Jeans", "ParkedCar3", "ParkedCar1", "Jeans"]


def person_parts(shirt, trousers):
    """A low-poly person 1.75 m tall, its origin at its feet: a torso, a head, and legs and arms on
    pivots at the hips and shoulders, so that turning a pivot about x swings the limb."""
    def limb(name, x, y, length, width, material):
        return {"name": name, "position": [r3(x), r3(y), 0], "children": [
            piece("Part", BOX, material, (0, -length / 2, 0), (width, length, width), shadows=False)]}
    return [
        piece("Torso", BOX, shirt, (0, 1.2, 0), (0.42, 0.6, 0.24)),
        piece("Head", SPHERE, "Skin", (0, 1.62, 0), (0.24, 0.26, 0.24), shadows=False),
        limb("LegL", -0.11, 0.9, 0.88, 0.15, trousers),
        limb("LegR", 0.11, 0.9, 0.88, 0.15, trousers),
        limb("ArmL", -0.27, 1.47, 0.62, 0.1, shirt),
        limb("ArmR", 0.27, 1.47, 0.62, 0.1, shirt),
    ]


def headlamps(template):
    """Two spot lights ahead of a vehicle's headlamp lenses, for night levels."""
    body = next(c for c in template.get("children", []) if c["name"] == "Body")
    lenses = [c for c in body.get("children", []) if c["name"].startswith("HeadLight")]
    if not lenses:
        return template
    front = max(c["position"][2] for c in lenses)
    y = sum(c["position"][1] for c in lenses) / len(lenses)
    template["children"] = [c for c in template["children"] if c["name"] != "HeadLamps"] + [{
        "name": "HeadLamps", "position": [0, r3(y), r3(front + 0.3)], "rotation": [6, 0, 0],
        # Bright and long enough that the road ahead reads as lit from the chase camera.
        "components": [{"type": "Light", "light_type": 2, "color": [1.0, 0.95, 0.85, 1], "intensity": 7,
                        "range": 75, "spot_angle": 75}]}]
    return template
