"""Random paint and neon for display vehicles: builders the scene tools put on a vehicle's objects.

random_paint(body_paths) gives the first body part a drawing RandomColor and the others copying
ones; neon(name, size) is the glowing plane under a vehicle with its light, random colour and the
Neon switch. Vehicles of the showroom keep the player's own paint: these go on display vehicles.
"""

LIVERIES = ["Livery0", "Livery1", "Livery2"]


def random_paint(body_parts, controller_path):
    """body_parts: the part objects (dicts) of one vehicle; controller_path: the first one's path."""
    for i, part in enumerate(body_parts):
        comps = part.setdefault("components", [])
        if i == 0:
            comps.append({"type": "RandomColor", "Controller": True, "MatIndex": 0, "LiveryTexture": LIVERIES})
        else:
            comps.append({"type": "RandomColor", "Controller": False, "MatIndex": 0, "script": controller_path,
                          "LiveryTexture": LIVERIES})
    return body_parts


def neon(name, size, height=0.06, light_range=6.0):
    """The under-glow of a vehicle size = (width, length): a glowing plane and a light below the body."""
    return {"name": name, "position": [0, height, 0], "scale": [size[0] * 1.1, 1, size[1] * 0.9],
            "components": [
                {"type": "MeshRenderer", "mesh": 3, "material": "NeonGlow", "cast_shadows": False},
                {"type": "Light", "light_type": 1, "color": [1, 1, 1, 1], "intensity": 2.5, "range": light_range},
                {"type": "RandomNeonColor", "shader": "Projector/Light", "texture": "NeonFalloff"},
                {"type": "Neon", "neon": None}]}


def with_neon_switch(vehicle, neon_path):
    """The vehicle's Neon component switches its neon object off and on as it starts."""
    for c in vehicle.get("components", []):
        if c["type"] == "Neon":
            c["neon"] = neon_path
    return vehicle


def display_car(name, position, rotation_y, night, paint="DisplayPaint", template=False):
    """A parked display car: a body of a few boxes with random paint, four wheels and a neon under-glow.
    As a template (template=True) its references start below its root, as templates' do."""
    root = "" if template else f"{name}/"
    def part(n, pos, size, material=paint):
        return {"name": n, "position": pos, "scale": size,
                "components": [{"type": "MeshRenderer", "mesh": 0, "material": material}]}
    body = [part("Lower", [0, 0.6, 0], [1.8, 0.55, 4.2]), part("Cabin", [0, 1.1, -0.3], [1.55, 0.5, 2.2]),
            part("Bonnet", [0, 0.9, 1.45], [1.7, 0.06, 1.2])]
    random_paint(body, f"{root}Body/Lower")
    glass = part("Glass", [0, 1.12, -0.3], [1.58, 0.42, 2.0], "Glass")
    wheels = [{"name": f"Wheel{i}", "position": [x, 0.34, z], "scale": [0.25, 0.68, 0.68],
               "components": [{"type": "MeshRenderer", "mesh": 4, "material": "Tire"}]}
              for i, (x, z) in enumerate([(-0.85, 1.35), (0.85, 1.35), (-0.85, -1.35), (0.85, -1.35)])]
    children = [{"name": "Body", "children": body + [glass]}] + wheels
    children.append(neon("Neon", (1.8, 4.2), light_range=7.0 if night else 4.0))
    return {"name": name, "position": list(position), "rotation": [0, rotation_y, 0], "children": children,
            "components": [{"type": "Neon", "neon": f"{root}Neon"}]}
