"""The on-foot mode of a level: the walking character with its head camera, the character/vehicle
switcher, and the HUD's WALK button, on-foot touch panel (move and look sticks, RUN) and the chase
camera's drag area. A level takes it by adding the world objects to its scene and the HUD objects
to its Canvas (see make_levels.level_scene); the driving panel is the HUD's ControlPanel.
"""
from scene_parts import RIGHT_ANCHOR, RIGHT_COLUMN, call, held_button, obj, rect, stretch, text

CANVAS = "Canvas"
CURSOR = "FuelPoint/Pump"  # the solid object carrying the level's CursorScript


def hover(o):
    """The cursor's UI image while the pointer is over this control."""
    o["components"].append({"type": "HoverEvents", "on_enter": [call(CURSOR, "OnUIEnter")],
                            "on_exit": [call(CURSOR, "OnUIExit")]})
    return o


def stick(name, label):
    """A stick's base (its pivot lands under the finger) and its knob, a third of the base away at most."""
    return obj(name, [rect(size=(220, 220)),
                      {"type": "Image", "sprite": "circle", "color": [1, 1, 1, 0.22]}], [
        obj("Knob", [rect(size=(96, 96)), {"type": "Image", "sprite": "knob", "color": [1, 1, 1, 0.75]}]),
        text("Label", label, pos=(0, -140), size=(220, 30), font=18, color=(1, 1, 1, 0.8)),
    ])


def on_foot_objects(horizon, at=(0.0, 0.05, 0.0)):
    """(world objects, HUD objects) of the on-foot mode; horizon is the level's sky colour."""
    walker = obj("Walker", [
        {"type": "CharacterController", "radius": 0.3, "height": 1.8, "step_offset": 0.35, "slope_limit": 45},
        {"type": "CharacterControl", "speed": 6, "sensitivity": 100},
    ], [
        obj("Camera", [{"type": "Camera", "field_of_view": 70, "near_clip": 0.1, "far_clip": 600, "sky": True,
                        "background": horizon, "depth": 1}], position=[0, 1.6, 0]),
    ], tag="Player", position=list(at), active=False)
    switcher = obj("CharacterSwitcher", [{"type": "CharacterVehicleSwitcher", "character": "Walker",
                                          "vehicle_camera": "TruckCam", "reach": 2.5}])
    # The look base sits right, the move base left; each jumps to where its finger lands.
    left = stick("AnalogLeft", "MOVE")
    left["components"][0]["anchor_min"] = left["components"][0]["anchor_max"] = [0.5, 0.5]
    left["components"][0]["anchored_position"] = [-420, -120]
    right = stick("LookDirection", "LOOK")
    right["components"][0]["anchored_position"] = [420, -120]
    panel = obj("OnFootPanel", [stretch(), {"type": "Image", "color": [0, 0, 0, 0]},
                                {"type": "MobileControl2", "player": "Walker", "speed": 10}],
                [left, right,
                 hover(held_button("RunButton", "RUN", [call(f"{CANVAS}/OnFootPanel/RunButton", "Press")],
                                   [call(f"{CANVAS}/OnFootPanel/RunButton", "Release")],
                                   anchor=RIGHT_ANCHOR, pos=(-85, RIGHT_COLUMN[1]), size=(130, 64), color=(0.85, 0.45, 0.1, 1))),
                 # At the bottom in the middle, where the dashboard stands while driving.
                 text("Hint", "LEFT: WALK   RIGHT: LOOK   E: GET IN", anchor=(0.5, 0), pos=(0, 40), size=(520, 36),
                      font=18, color=(1, 1, 1, 0.85))],
                active=False)
    panel["children"][2]["components"].append({"type": "HoldKey", "key": "left shift"})
    # In the right-hand column, over the horn (the on-foot RUN takes the horn's place).
    walk = hover(obj("WalkButton", [rect(RIGHT_ANCHOR, (-85, RIGHT_COLUMN[2]), (130, 64)), {"type": "Image", "color": [0.15, 0.6, 0.35, 1]},
                                    {"type": "Button", "on_click": [call(f"{CANVAS}/WalkButton", "EnterExitCarFunction")]},
                                    {"type": "RunButton", "keyPress": "e"},
                                    {"type": "EnterExitCar", "mobileControlPanel": f"{CANVAS}/OnFootPanel",
                                     "carControlPanel": f"{CANVAS}/ControlPanel",
                                     "characterVehicleChanger": "CharacterSwitcher"}],
                     [text("Label", "WALK", size=(130, 64), font=22)]))
    # Drags over the upper middle of the driving view orbit the chase camera.
    drag = obj("CameraDragArea", [rect((0.5, 0.5), (0, 60), (560, 300)), {"type": "Image", "color": [1, 1, 1, 0]},
                                  {"type": "CameraDragArea"}])
    # The drag area first: the level lays it under its whole HUD.
    return [walker, switcher], [drag, panel, walk]


def with_cursor(o):
    """Makes o (the level's CURSOR object) solid, with the cursor images that change over it and over controls."""
    o.setdefault("components", []).extend([
        {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "CursorScript", "Default": "cursor_arrow", "Over": "cursor_hand", "OverUI": "cursor_point"}])
    return o
