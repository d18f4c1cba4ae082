"""What the mission levels carry besides their road: the minimap with its markers and the map
manager's parked display car, rain in some levels, the screenshot key and the terrain drawing.
make_levels.level_scene hands its objects and templates here."""
from scene_parts import obj
from paint_neon import display_car

# Levels (by number, day and night alike) where it rains.
RAINY = {3, 6, 9}
MAP_HEIGHT = 10  # markers float this high over what they mark, under the minimap camera


def minimap_camera():
    # On the left, between the fuel gauge and timer above and the steering wheel below (it reaches
    # 39 % of the screen's height).
    return obj("MiniMapCamera", [{"type": "Camera", "orthographic": True, "orthographic_size": 40, "depth": 5,
                                  "near_clip": 1, "far_clip": 80, "background": [0.1, 0.12, 0.1, 1],
                                  "viewport_x": 0.0125, "viewport_y": 0.42, "viewport_w": 0.18, "viewport_h": 0.34}],
               position=[0, 24.5, 0], rotation=[90, 0, 0])


def map_frame():
    """A light border round the minimap's corner of the screen (the camera's viewport)."""
    def edge(name, amin, amax, size):
        return obj(name, [{"type": "RectTransform", "anchor_min": amin, "anchor_max": amax, "size_delta": size},
                          {"type": "Image", "color": [0.95, 0.95, 0.95, 0.85]}])
    return obj("MapFrame", [{"type": "Canvas"}, {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                                                  "size_delta": [0, 0]}], [
        obj("Border", [{"type": "RectTransform", "anchor_min": [0.0125, 0.42], "anchor_max": [0.1925, 0.76], "size_delta": [0, 0]}], [
            edge("Top", [0, 1], [1, 1], [6, 3]), edge("Bottom", [0, 0], [1, 0], [6, 3]),
            edge("Left", [0, 0], [0, 1], [3, 6]), edge("Right", [1, 0], [1, 1], [3, 6])])])


def marker(name, position, material, size):
    """A flat map icon, turned the way the main camera looks (edge on to it, flat to the map)."""
    return obj(name, [{"type": "MeshRenderer", "mesh": 3, "material": material, "cast_shadows": False},
                      {"type": "BilboardRender"}],
               position=[position[0], position[1] + MAP_HEIGHT, position[2]], scale=[size, 1, size])


def with_map_icon(template):
    """The player's vehicle shows on the map as a yellow square above it."""
    kids = [c for c in template.get("children", []) if c["name"] != "MapIcon"]
    kids.append(marker("MapIcon", [0, 0, 0], "MapMarker", 5))
    template["children"] = kids
    return template


def rain(start):
    return obj("Rain", [{"type": "RainFallow", "truck": None, "Effect": "Rain/Effect"}], [
        obj("Effect", [{"type": "RainEmitter", "count": 350, "radius": 24, "height": 16, "fall_speed": 20,
                       "streak_length": 1.0, "streak_width": 0.05, "material": "RainDrop"}], position=list(start))])


def add_to_level(objects, templates, number, night, start, finish, fuel):
    objects += [
        minimap_camera(),
        map_frame(),
        obj("MiniMap", [{"type": "MiniMap", "mapPlane": "Ground", "miniMapCamera": "MiniMapCamera"}]),
        obj("MapMarkers", children=[marker("Finish", finish, "MapFinish", 8), marker("Fuel", fuel, "FuelPump", 6)]),
        obj("SpawnPoint", position=[-7.5, 0.02, start[2] + 14]),
        obj("MapManager", [{"type": "MapManager", "Cars": ["DisplayCar0", "DisplayCar1"], "SpawnPoint": "SpawnPoint",
                            "SoundObjet": None, "enviorment": None}]),
        obj("ScreenShots", [{"type": "ScrenShotCapture", "superSize": 1}]),
        obj("TerrainDraw", [{"type": "TerrainDraw", "ter": "Ground"}]),
    ]
    if number in RAINY:
        objects.append(rain(start))
    for i in range(4):
        with_map_icon(templates[i])
    templates += [display_car(f"DisplayCar{i}", [0, 0, 0], 200 + 40 * i, night, template=True) for i in range(2)]


def camera_effects(camera):
    """The chase camera's bloom and colour grade, switched by the stored settings."""
    camera["components"] += [
        {"type": "BloomEffect", "enabled": False},
        {"type": "ColorGrading", "enabled": False},
        {"type": "CameraLoadOptions", "Bloom": "TruckCam/Pivot/Camera"},
        {"type": "CameraLoadAmplifyColor", "Grading": "TruckCam/Pivot/Camera"},
    ]
    return camera
