"""The two options screens: graphics options (Options) and game settings (Settings).

Both are entered from the main menu's settings page ("MORE OPTIONS") and lead to each other; the
backdrop is a display car with random paint and neon under a night sky with lamps, so that the
bloom and the colour grade of the camera show.
"""
from make_levels import button, call, obj, rect, stretch, text
from paint_neon import display_car
from parking_fleet import FLEET

PANEL = [0.06, 0.08, 0.12, 0.78]
BLUE = (0.16, 0.45, 0.85, 1)


def sprite_button(name, label, calls, pos, size=(180, 60), color=BLUE, anchor=(0.5, 0.5), font=24):
    b = button(name, label, calls, anchor=anchor, pos=pos, size=size, color=color)
    b["components"][1]["sprite"] = "button"
    b["children"][0]["components"][1]["font_size"] = font
    return b


def camera_rig():
    # The blur comes first on the camera's object: the Options screen's Blur field takes the
    # object's first component.
    return obj("Main Camera", [
        {"type": "BlurEffect", "enabled": False, "radius": 3},
        {"type": "Camera", "field_of_view": 50, "near_clip": 0.3, "far_clip": 300, "background": [0.05, 0.07, 0.14, 1],
         "sky": True},
        {"type": "BloomEffect", "enabled": False, "threshold": 0.55, "intensity": 1.3},
        {"type": "ColorGrading", "enabled": False},
        {"type": "CameraLoadOptions", "Bloom": "Main Camera"},
        {"type": "CameraLoadAmplifyColor", "Grading": "Main Camera"},
    ], tag="MainCamera", position=[0, 2.6, -9.5], rotation=[8, 0, 0])


def backdrop():
    lamps = []
    for i, x in enumerate([-6, 6]):
        lamps.append(obj(f"Lamp{i}", [{"type": "MeshRenderer", "mesh": 1, "material": "LampPost"}],
                         position=[x, 2.0, 3], scale=[0.15, 4, 0.15], children=[
                             obj("Head", [{"type": "MeshRenderer", "mesh": 2, "material": "ShowLight"},
                                          {"type": "Light", "light_type": 1, "color": [1, 0.9, 0.7, 1], "intensity": 3,
                                           "range": 14}], position=[0, 0.55, 0], scale=[4, 0.12, 4])]))
    return [
        obj("Moon", [{"type": "Light", "light_type": 0, "color": [0.45, 0.5, 0.7, 1], "intensity": 0.35}],
            rotation=[40, -30, 0]),
        obj("Floor", [{"type": "MeshRenderer", "mesh": 3, "material": "Road"}], position=[0, 0, 0], scale=[40, 1, 40]),
        obj("Wall", [{"type": "MeshRenderer", "mesh": 0, "material": "ShowLight"}], position=[0, 0.2, 9], scale=[14, 0.12, 0.3]),
        display_car("DisplayCar", [3.2, 0, 1], 140, night=True),
    ] + lamps


def common_objects(scene_name):
    """What both screens share: the clock, the frame-rate label, the screenshot key, the button sounds."""
    shortcuts = [{"type": "ScrenShotCapture", "superSize": 1}]
    if scene_name == "OptionsMenu":
        # The graphics screen shows what the machine can draw: no frame-rate cap while it is up
        # (the main menu sets its own again).
        shortcuts.append({"type": "fpss"})
    return [
        obj("Shortcuts", shortcuts),
        obj("Sounds", [{"type": "AudioSource", "clip": ""},
                       {"type": "SoundManager", "audioSource": "Sounds", "buttonClickSound": "button_click",
                        "notBuyingSound": "not_buying", "anases": None}]),
    ]


def overlay_labels():
    return [
        obj("Fps", [rect(anchor=(0, 1), pos=(105, -65), size=(200, 50), pivot=(0.5, 0.5)),
                    {"type": "Text", "text": "", "font_size": 20, "color": [0.8, 1, 0.8, 1]}, {"type": "Fps"}]),
        obj("Clock", [rect(anchor=(1, 1), pos=(-190, -30), size=(360, 40)),
                      {"type": "Text", "text": "", "font_size": 18, "color": [1, 1, 1, 0.9]},
                      {"type": "DateHour", "Stamp": "Canvas/Clock"}]),
    ]


def row_label(name, value, y):
    return text(name, value, pos=(-230, y), size=(220, 50), font=24)


def options_scene():
    p = "Canvas/Panel"
    panel = obj("Panel", [rect(pos=(-170, -10), size=(700, 500)), {"type": "Image", "color": PANEL, "sprite": "button"}], [
        text("Title", "GRAPHICS OPTIONS", pos=(0, 205), size=(600, 60), font=38),
        row_label("ResolutionLabel", "RESOLUTION", 120),
        sprite_button("PreviousResolution", "<", [call("Options", "PreviousResolution")], (-40, 120), (64, 56)),
        text("Resolution", "640x480", pos=(110, 120), size=(200, 50), font=26),
        sprite_button("NextResolution", ">", [call("Options", "NextResolution")], (260, 120), (64, 56)),
        row_label("FullScreenLabel", "FULL SCREEN", 50),
        sprite_button("FullScreen", "False", [call("Options", "ChangeFullScreen")], (110, 50), (200, 56)),
        row_label("QualityLabel", "QUALITY", -20),
        sprite_button("PreviousQuality", "<", [call("Options", "PreviousQuality")], (-40, -20), (64, 56)),
        text("Quality", "Fastest", pos=(110, -20), size=(200, 50), font=26),
        sprite_button("NextQuality", ">", [call("Options", "NextQuality")], (260, -20), (64, 56)),
        row_label("BloomLabel", "BLOOM", -90),
        sprite_button("Bloom", "False", [call("Options", "ChangeBloom")], (110, -90), (200, 56)),
        row_label("NameLabel", "PLAYER NAME", -160),
        obj("PlayerName", [rect(pos=(110, -160), size=(300, 52)), {"type": "Image", "color": [0.95, 0.95, 0.95, 1]},
                           {"type": "InputField", "text": ""}], [
            text("Text", "", size=(280, 44), font=22, color=(0.1, 0.1, 0.1, 1)),
            text("Placeholder", "your name", size=(280, 44), font=22, color=(0.45, 0.45, 0.45, 1))]),
    ])
    canvas = obj("Canvas", [{"type": "Canvas"}, stretch()], [
        panel,
        sprite_button("Back", "BACK", [call("Options", "BackVoid"), call("SceneLoader", "LoadLevel", "MainMenu")],
                      (120, 60), anchor=(0, 0)),
        sprite_button("Settings", "SETTINGS", [call("Sounds", "ButtonClickManager"),
                                               call("SceneLoader", "LoadLevel", "SettingsMenu")],
                      (-130, 60), (220, 60), anchor=(1, 0)),
        sprite_button("Blur", "BLUR", [call("Options", "OpenOptions")], (-130, 140), (220, 60),
                      color=(0.4, 0.4, 0.45, 1), anchor=(1, 0)),
        sprite_button("Clear", "CLEAR", [call("Options", "BackVoid")], (-130, 220), (220, 60),
                      color=(0.4, 0.4, 0.45, 1), anchor=(1, 0)),
    ] + overlay_labels())
    options = obj("Options", [
        {"type": "AudioSource", "clip": ""},
        {"type": "Options", "PlayerNameInput": f"{p}/PlayerName", "ResolutionOutput": f"{p}/Resolution",
         "FullScreenOutput": f"{p}/FullScreen/Label", "QualityOutput": f"{p}/Quality", "BloomOutput": f"{p}/Bloom/Label",
         "ButtonSound": "button_click", "Accepted": "accepted", "Back": "button_back", "Blur": "Main Camera"},
    ])
    return {"objects": [camera_rig()] + backdrop() + [canvas, options, obj("SceneLoader", [{"type": "MainMenu2"}])]
            + common_objects("OptionsMenu")}


def toggle(name, label, calls, pos):
    return obj(name, [rect(pos=pos, size=(300, 56)), {"type": "Image", "color": [0.2, 0.2, 0.25, 1], "sprite": "toggle"},
                      {"type": "Toggle", "is_on": False, "on_value_changed": calls}], [
        obj("Checkmark", [rect(pos=(-122, 0), size=(36, 36)), {"type": "Image", "color": [0.3, 0.9, 0.4, 1], "sprite": "checkmark"}]),
        text("Label", label, pos=(30, 0), size=(230, 56), font=22)])


def settings_scene():
    p = "Canvas/Panel"
    panel = obj("Panel", [rect(pos=(-150, 0), size=(740, 500)), {"type": "Image", "color": PANEL, "sprite": "button"}], [
        text("Title", "GAME SETTINGS", pos=(0, 212), size=(600, 60), font=38),
        toggle("AmbientSound", "AMBIENT SOUND", [call("Settings", "Set_AmbientSound")], (-210, 120)),
        toggle("Sea", "SEA SHADER", [call("Settings", "Set_Sea")], (-210, 50)),
        toggle("ColorGrading", "COLOUR GRADING", [call("Settings", "amplifyColor_Sea")], (-210, -20)),
        text("QualityTitle", "QUALITY", pos=(200, 162), size=(300, 40), font=22),
        text("QualityState", "", pos=(200, 127), size=(300, 40), font=26, color=(1, 0.9, 0.4, 1)),
        sprite_button("Fastest", "FASTEST", [call("Settings", "SetQualityLevel", 0)], (200, 66), (220, 64), font=20),
        sprite_button("Good", "GOOD", [call("Settings", "SetQualityLevel", 3)], (200, 0), (220, 64), font=20),
        sprite_button("Fantastic", "FANTASTIC", [call("Settings", "SetQualityLevel", 5)], (200, -66), (220, 64), font=20),
        text("ResolutionTitle", "RESOLUTION", pos=(-120, -120), size=(300, 40), font=22),
        text("ResolutionState", "", pos=(120, -120), size=(200, 40), font=26, color=(1, 0.9, 0.4, 1)),
        sprite_button("Res506", "506", [call("Settings", "SetResolution", 506)], (-200, -180), (160, 64), font=20),
        sprite_button("Res720", "720P", [call("Settings", "SetResolution", 720)], (0, -180), (160, 64), font=20),
        sprite_button("Res1080", "1080P", [call("Settings", "SetResolution", 1080)], (200, -180), (160, 64), font=20),
    ])
    canvas = obj("Canvas", [{"type": "Canvas"}, stretch()], [
        panel,
        sprite_button("Back", "BACK", [call("Sounds", "ButtonClickManager"), call("SceneLoader", "LoadLevel", "OptionsMenu")],
                      (120, 60), anchor=(0, 0)),
        sprite_button("Menu", "MENU", [call("Sounds", "ButtonClickManager"), call("SceneLoader", "LoadLevel", "MainMenu")],
                      (-130, 60), (220, 60), anchor=(1, 0)),
    ] + overlay_labels())
    settings = obj("Settings", [{"type": "Settings", "AmbientSound": f"{p}/AmbientSound", "Sea": f"{p}/Sea",
                                 "amplifyColor": f"{p}/ColorGrading", "resolutionState": f"{p}/ResolutionState",
                                 "qualityState": f"{p}/QualityState"}])
    return {"objects": [camera_rig()] + backdrop() + [canvas, settings, obj("SceneLoader", [{"type": "MainMenu2"}])]
            + common_objects("SettingsMenu")}


SCENES = [("OptionsMenu", "options_menu.json", options_scene), ("SettingsMenu", "settings_menu.json", settings_scene)]


def rim_shop_scene():
    """The rim shop on its own, for the chosen parking car ("CarID"), from the customize page."""
    from rim_shop import rim_shop_panel
    # The parking car the player drives ("CarID"), as the parking levels make it and with the same
    # rims on its wheels, shown still: ChosenModel shows the chosen one, tagged "Player" for RingSport.
    from scenes_30_parking import display_model
    models = [display_model(0, i, f"CarModels/Car{i}") for i in range(len(FLEET[0]))]
    for m in models:
        m["tag"] = "Player"
        m["rotation"] = [0, 120, 0]
    car = obj("CarModels", [{"type": "ChosenModel", "models": [f"CarModels/Car{i}" for i in range(len(models))],
                             "vehicleType": 0}], models)
    panel, shop = rim_shop_panel("Canvas")
    panel["active"] = True
    # The rim buttons clear of BACK below them, the coins clear of the title above.
    panel["components"][0]["anchored_position"] = [0, 20]
    for name, x in (("Coins", 70), ("BalanceCoins", -70)):
        next(c for c in panel["children"] if c["name"] == name)["components"][0]["anchored_position"] = [x, -110]
    canvas = obj("Canvas", [{"type": "Canvas"}, stretch()], [
        panel,
        text("Title", "RIMS", anchor=(0.5, 1), pos=(0, -70), size=(400, 60), font=40),
        sprite_button("Back", "BACK", [call("Sounds", "ButtonClickManager"), call("SceneLoader", "LoadLevel", "MainMenu")],
                      (120, 60), anchor=(0, 0)),
    ] + overlay_labels())
    camera = camera_rig()
    camera["position"] = [0, 1.9, -6.5]
    camera["rotation"] = [10, 0, 0]
    return {"objects": [camera] + [o for o in backdrop() if o["name"] != "DisplayCar" and not o["name"].startswith("Lamp")] +
            [car, obj("ShowLamp", [{"type": "Light", "light_type": 1, "color": [1, 0.95, 0.85, 1], "intensity": 3, "range": 14}],
                      position=[-1.5, 3.5, -3]),
             canvas, shop, obj("SceneLoader", [{"type": "MainMenu2"}])] + common_objects("RimShop")}


SCENES.append(("RimShop", "rim_shop.json", rim_shop_scene))
