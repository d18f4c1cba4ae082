"""The garage scene."""
from make_levels import call, obj, rect, text


def garage_placeholder():
    return {"objects": [
        obj("Main Camera", [{"type": "Camera"}], tag="MainCamera", position=[0, 3, -8]),
        obj("Canvas", [{"type": "Canvas"}], [
            text("Title", "GARAGE", pos=(0, 200), font=40),
            obj("Back", [rect(pos=(0, -200)), {"type": "Image", "color": [0.2, 0.45, 0.8, 1]},
                         {"type": "Button", "on_click": [call("SceneLoader", "LoadLevel", "MainMenu")]}],
                [text("Label", "MENU")]),
        ]),
        obj("SceneLoader", [{"type": "MainMenu2"}]),
    ]}


SCENES = [("Garage Bus", "garage_bus.json", garage_placeholder)]
