"""The showroom's four vehicles (bus, truck, car, sports car) as the templates the levels spawn:
assets/templates/vehicles/vehicleN.json.

Physics (colliders, masses, wheel places, tuning of the drive) and the named body pieces that game
code, the shops and the tuning parts look for are the tables below; the rest of the look (arches,
bevels, mirrors, seats behind the glass, spokes in the rims, coupling) is built by the functions
after them, from unit boxes and cylinders the renderer draws instanced. The extra pieces stand
beside the named ones on the body, kept clear of what places the tuning parts: none spans the
middle above the body's top, and no added lamp sits lower than the lamps the bumpers stop under.

python3 tools/vehicle_models.py writes the templates; with --out DIR it writes them into DIR (a test
compares them with the committed ones). make_levels.py reads the vehicles from here.
"""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates", "vehicles")
BOX, CYLINDER = 0, 1


def r3(v):
    return round(v, 4)


def piece(name, pos, size, material, rot=None, mesh=BOX, enabled=True):
    """One drawn piece: a unit primitive placed, turned (degrees) and scaled."""
    o = {"name": name, "position": [r3(v) for v in pos]}
    if rot:
        o["rotation"] = [r3(v) for v in rot]
    o["scale"] = [r3(v) for v in size]
    renderer = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if not enabled:
        renderer = {"type": "MeshRenderer", "enabled": False, "mesh": mesh, "material": material}
    o["components"] = [renderer]
    return o


# ---- vehicle1
COMPONENTS1 = [{'type': 'Rigidbody', 'mass': 11000, 'center_of_mass': [0, 1.0, 0], 'interpolate': True},
 {'type': 'BoxCollider', 'center': [0, 1.95, 0], 'size': [2.5, 2.7, 11.5]},
 {'type': 'PlayerVehicle', 'fuel': 50, 'tank_capacity': 50, 'consumption_rate': 0.1, 'consume_fuel': True},
 {'type': 'VehicleController',
  'idle_rpm': 700,
  'max_rpm': 2800,
  'max_torque': 1100,
  'peak_torque_rpm': 1400,
  'engine_brake_torque': 150,
  'top_speed': 90,
  'gear_ratios': [4.2, 2.6, 1.7, 1.2, 0.9],
  'reverse_ratio': 4.0,
  'final_drive': 4.6,
  'shift_up_rpm': 2400,
  'shift_down_rpm': 1200,
  'shift_time': 0.4,
  'brake_force': 60000,
  'handbrake_force': 40000,
  'handbrake_grip': 0.5,
  'rolling_resistance': 1600,
  'max_steer_angle': 38,
  'high_speed_steer': 0.5,
  'steer_speed': 120,
  'drag': 1.5,
  'suspension_damping': 14000,
  'grip': 1.0,
  'roll_influence': 0.05,
  'hard_impact_speed': 4,
  'suspension_stiffness': 150000,
  'suspension_travel': 0.35,
  'wheels': [{'collider': 'Wheels/FrontLeft',
              'model': 'Wheels/FrontLeft/Model',
              'steer': True,
              'drive': False,
              'handbrake': False},
             {'collider': 'Wheels/FrontRight',
              'model': 'Wheels/FrontRight/Model',
              'steer': True,
              'drive': False,
              'handbrake': False},
             {'collider': 'Wheels/RearLeft',
              'model': 'Wheels/RearLeft/Model',
              'steer': False,
              'drive': True,
              'handbrake': True},
             {'collider': 'Wheels/RearRight',
              'model': 'Wheels/RearRight/Model',
              'steer': False,
              'drive': True,
              'handbrake': True}]},
 {'type': 'Animator', 'bools': [{'name': 'openKapi', 'value': False}]},
 {'type': 'OpenKapı', 'kapıAnimator': '', 'source': 'DoorBeep', 'beepsound': 'door_beep'}]
BODY1 = {'name': 'Body',
 'tag': 'Body',
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1},
                {'type': 'BoxCollider', 'center': [0, 1.95, 0], 'size': [2.4, 2.6, 11.4]},
                {'type': 'RedLightCeza'}]}
PIECES1 = [
    piece('Model', [0, 1.95, 0], [2.5, 2.7, 11.5], 'Vehicle1Body'),
    piece('WindowBandL', [-1.255, 2.475, 0.0], [0.03, 0.95, 10.6], 'Vehicle1Glass'),
    piece('WindowBandR', [1.255, 2.475, -0.575], [0.03, 0.95, 9.45], 'Vehicle1Glass'),
    piece('Windscreen', [0.0, 2.25, 5.755], [2.3, 1.6, 0.03], 'Vehicle1Glass'),
    piece('DestinationSign', [0.0, 3.15, 5.76], [1.8, 0.14, 0.03], 'HeadLight'),
    piece('RearWindow', [0.0, 2.575, -5.755], [2.0, 0.85, 0.03], 'Vehicle1Glass'),
    piece('DoorGlass', [1.255, 1.9, 4.85], [0.03, 2.1, 1.1], 'Vehicle1Glass'),
    piece('DoorFrameFront', [1.27, 1.9, 5.42], [0.04, 2.3, 0.08], 'Trim'),
    piece('DoorFrameBack', [1.27, 1.9, 4.28], [0.04, 2.3, 0.08], 'Trim'),
    piece('DoorFrameTop', [1.27, 3.01, 4.85], [0.04, 0.08, 1.22], 'Trim'),
    piece('DoorSplit', [1.27, 1.875, 4.85], [0.04, 2.25, 0.04], 'Trim'),
    piece('FrontBumper', [0.0, 0.75, 5.81], [2.6, 0.3, 0.18], 'Trim'),
    piece('RearBumper', [0.0, 0.75, -5.81], [2.6, 0.3, 0.18], 'Trim'),
    piece('HeadLightL', [-0.9, 1.1, 5.76], [0.4, 0.2, 0.04], 'HeadLight'),
    piece('HeadLightR', [0.9, 1.1, 5.76], [0.4, 0.2, 0.04], 'HeadLight'),
    piece('TailLightL', [-1.0, 1.25, -5.76], [0.3, 0.5, 0.04], 'TailLight'),
    piece('TailLightR', [1.0, 1.25, -5.76], [0.3, 0.5, 0.04], 'TailLight'),
    piece('RoofUnit', [0.0, 3.4, -1.0], [1.6, 0.2, 3.0], 'Trim'),
]
PARKSENSOR1 = {'name': 'ParkSensor',
 'tag': 'park',
 'position': [0, 1.95, 0],
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1}, {'type': 'BoxCollider', 'size': [1, 0.3, 1]}]}
DOORBEEP1 = {'name': 'DoorBeep', 'components': [{'type': 'AudioSource', 'clip': 'door_beep'}]}
SMOKE1 = {'name': 'Smoke',
 'position': [0, 0.4702, -6.35],
 'scale': [1.2, 0.6, 1.2],
 'components': [{'type': 'MeshRenderer', 'mesh': 2, 'material': 'Vehicle1Smoke', 'cast_shadows': False}],
 'active': False}
WHEELS1 = {'name': 'Wheels',
 'children': [{'name': 'FrontLeft',
               'position': [-1.05, 0.6702, 3.6],
               'components': [{'type': 'WheelCollider', 'radius': 0.5, 'suspension_distance': 0.35}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.0, 1.0],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle1Rim'}]}]},
              {'name': 'FrontRight',
               'position': [1.05, 0.6702, 3.6],
               'components': [{'type': 'WheelCollider', 'radius': 0.5, 'suspension_distance': 0.35}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.0, 1.0],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle1Rim'}]}]},
              {'name': 'RearLeft',
               'position': [-1.05, 0.6702, -3.0],
               'components': [{'type': 'WheelCollider', 'radius': 0.5, 'suspension_distance': 0.35}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.0, 1.0],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle1Rim'}]}]},
              {'name': 'RearRight',
               'position': [1.05, 0.6702, -3.0],
               'components': [{'type': 'WheelCollider', 'radius': 0.5, 'suspension_distance': 0.35}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.0, 1.0],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle1Rim'}]}]}]}
# ---- vehicle2
COMPONENTS2 = [{'type': 'Rigidbody', 'mass': 9000, 'center_of_mass': [0, 1.0, 0.5], 'interpolate': True},
 {'type': 'BoxCollider', 'center': [0, 1.9, 0], 'size': [2.5, 2.4, 7.0]},
 {'type': 'PlayerVehicle', 'fuel': 50, 'tank_capacity': 50, 'consumption_rate': 0.12, 'consume_fuel': True},
 {'type': 'VehicleController',
  'idle_rpm': 650,
  'max_rpm': 2500,
  'max_torque': 1500,
  'peak_torque_rpm': 1300,
  'engine_brake_torque': 200,
  'top_speed': 85,
  'gear_ratios': [5.5, 3.9, 2.8, 2.0, 1.45, 1.05, 0.8],
  'reverse_ratio': 5.0,
  'final_drive': 3.6,
  'shift_up_rpm': 2200,
  'shift_down_rpm': 1100,
  'shift_time': 0.4,
  'brake_force': 55000,
  'handbrake_force': 30000,
  'handbrake_grip': 0.5,
  'rolling_resistance': 1300,
  'max_steer_angle': 35,
  'high_speed_steer': 0.5,
  'steer_speed': 120,
  'drag': 1.2,
  'suspension_damping': 16000,
  'grip': 1.1,
  'roll_influence': 0.06,
  'hard_impact_speed': 4,
  'suspension_stiffness': 200000,
  'suspension_travel': 0.3,
  'wheels': [{'collider': 'Wheels/FrontLeft',
              'model': 'Wheels/FrontLeft/Model',
              'steer': True,
              'drive': False,
              'handbrake': False},
             {'collider': 'Wheels/FrontRight',
              'model': 'Wheels/FrontRight/Model',
              'steer': True,
              'drive': False,
              'handbrake': False},
             {'collider': 'Wheels/MiddleLeft',
              'model': 'Wheels/MiddleLeft/Model',
              'steer': False,
              'drive': True,
              'handbrake': False},
             {'collider': 'Wheels/MiddleRight',
              'model': 'Wheels/MiddleRight/Model',
              'steer': False,
              'drive': True,
              'handbrake': False},
             {'collider': 'Wheels/RearLeft',
              'model': 'Wheels/RearLeft/Model',
              'steer': False,
              'drive': True,
              'handbrake': True},
             {'collider': 'Wheels/RearRight',
              'model': 'Wheels/RearRight/Model',
              'steer': False,
              'drive': True,
              'handbrake': True}]},
 {'type': 'TrailerHitch', 'trailer': 'Trailer1', 'hitch_point': [0, 0.9, -3.7], 'kingpin': [0, 0.9, 4.5]},
 {'type': 'Animator', 'bools': [{'name': 'openKapi', 'value': False}]},
 {'type': 'OpenKapı', 'kapıAnimator': '', 'source': 'DoorBeep', 'beepsound': 'door_beep'}]
BODY2 = {'name': 'Body',
 'tag': 'Body',
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1},
                {'type': 'BoxCollider', 'center': [0, 1.9, 0], 'size': [2.4, 2.3, 6.9]},
                {'type': 'RedLightCeza'}]}
PIECES2 = [
    piece('Model', [0, 1.9, 0], [2.5, 2.4, 7.0], 'Vehicle2Body', enabled=False),
    piece('ChassisRailL', [-0.45, 0.95, -0.1], [0.2, 0.3, 7.0], 'Trim'),
    piece('ChassisRailR', [0.45, 0.95, -0.1], [0.2, 0.3, 7.0], 'Trim'),
    piece('Cargo', [0.0, 2.375, -1.175], [2.5, 2.15, 4.65], 'Vehicle2Body'),
    piece('CargoFloor', [0.0, 1.26, -1.175], [2.54, 0.12, 4.69], 'Trim'),
    piece('CargoRearDoorSplit', [0.0, 2.375, -3.515], [0.06, 2.05, 0.03], 'Trim'),
    piece('CargoRearDoorBar', [0.0, 3.34, -3.515], [2.4, 0.08, 0.03], 'Trim'),
    piece('CargoStripeL', [-1.26, 2.35, -1.175], [0.02, 0.1, 4.45], 'Trim'),
    piece('CargoStripeR', [1.26, 2.35, -1.175], [0.02, 0.1, 4.45], 'Trim'),
    piece('Cab', [0.0, 2.0, 2.425], [2.4, 2.1, 2.15], 'Vehicle2Body'),
    piece('Windscreen', [0.0, 2.475, 3.505], [2.1, 0.85, 0.03], 'Vehicle2Glass'),
    piece('SideWindowL', [-1.205, 2.475, 2.8], [0.03, 0.85, 1.0], 'Vehicle2Glass'),
    piece('SideWindowR', [1.205, 2.475, 2.8], [0.03, 0.85, 1.0], 'Vehicle2Glass'),
    piece('Grille', [0.0, 1.5, 3.51], [1.4, 0.7, 0.04], 'Chrome'),
    piece('HeadLightL', [-0.95, 1.35, 3.51], [0.3, 0.2, 0.04], 'HeadLight'),
    piece('HeadLightR', [0.95, 1.35, 3.51], [0.3, 0.2, 0.04], 'HeadLight'),
    piece('FrontBumper', [0.0, 0.9, 3.55], [2.5, 0.3, 0.2], 'Trim'),
    piece('TailLightL', [-1.075, 1.45, -3.515], [0.25, 0.2, 0.03], 'TailLight'),
    piece('TailLightR', [1.075, 1.45, -3.515], [0.25, 0.2, 0.03], 'TailLight'),
    piece('Exhaust', [1.0, 2.6, 1.27], [0.14, 1.7, 0.14], 'Chrome', mesh=1),
    piece('FuelTank', [-0.95, 1.0, 0.4], [0.5, 0.9, 0.5], 'Chrome', rot=[90, 0, 0], mesh=1),
]
PARKSENSOR2 = {'name': 'ParkSensor',
 'tag': 'park',
 'position': [0, 1.9, 0],
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1}, {'type': 'BoxCollider', 'size': [1, 0.3, 1]}]}
DOORBEEP2 = {'name': 'DoorBeep', 'components': [{'type': 'AudioSource', 'clip': 'door_beep'}]}
SMOKE2 = {'name': 'Smoke',
 'position': [0, 0.5264, -4.1],
 'scale': [1.2, 0.6, 1.2],
 'components': [{'type': 'MeshRenderer', 'mesh': 2, 'material': 'Vehicle2Smoke', 'cast_shadows': False}],
 'active': False}
WHEELS2 = {'name': 'Wheels',
 'children': [{'name': 'FrontLeft',
               'position': [-1.05, 0.7764, 2.6],
               'components': [{'type': 'WheelCollider', 'radius': 0.55, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.1, 1.1],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle2Rim'}]}]},
              {'name': 'FrontRight',
               'position': [1.05, 0.7764, 2.6],
               'components': [{'type': 'WheelCollider', 'radius': 0.55, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.1, 1.1],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle2Rim'}]}]},
              {'name': 'MiddleLeft',
               'position': [-1.05, 0.7764, -1.2],
               'components': [{'type': 'WheelCollider', 'radius': 0.55, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.1, 1.1],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle2Rim'}]}]},
              {'name': 'MiddleRight',
               'position': [1.05, 0.7764, -1.2],
               'components': [{'type': 'WheelCollider', 'radius': 0.55, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.1, 1.1],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle2Rim'}]}]},
              {'name': 'RearLeft',
               'position': [-1.05, 0.7764, -2.6],
               'components': [{'type': 'WheelCollider', 'radius': 0.55, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.1, 1.1],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle2Rim'}]}]},
              {'name': 'RearRight',
               'position': [1.05, 0.7764, -2.6],
               'components': [{'type': 'WheelCollider', 'radius': 0.55, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.4, 1.1, 1.1],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle2Rim'}]}]}]}
# ---- vehicle3
COMPONENTS3 = [{'type': 'Rigidbody', 'mass': 1300, 'center_of_mass': [0, 0.5, 0], 'interpolate': True},
 {'type': 'BoxCollider', 'center': [0, 0.95, 0], 'size': [1.8, 1.0, 4.3]},
 {'type': 'PlayerVehicle', 'fuel': 50, 'tank_capacity': 50, 'consumption_rate': 0.05, 'consume_fuel': True},
 {'type': 'VehicleController',
  'idle_rpm': 800,
  'max_rpm': 6000,
  'max_torque': 220,
  'peak_torque_rpm': 4000,
  'engine_brake_torque': 35,
  'top_speed': 175,
  'gear_ratios': [3.5, 2.1, 1.45, 1.05, 0.82],
  'reverse_ratio': 3.3,
  'final_drive': 3.8,
  'shift_up_rpm': 5600,
  'shift_down_rpm': 2600,
  'shift_time': 0.25,
  'brake_force': 13000,
  'handbrake_force': 8000,
  'handbrake_grip': 0.45,
  'rolling_resistance': 200,
  'max_steer_angle': 35,
  'high_speed_steer': 0.35,
  'steer_speed': 180,
  'drag': 0.38,
  'suspension_damping': 4000,
  'grip': 1.3,
  'roll_influence': 0.1,
  'hard_impact_speed': 6,
  'suspension_stiffness': 35000,
  'suspension_travel': 0.3,
  'wheels': [{'collider': 'Wheels/FrontLeft',
              'model': 'Wheels/FrontLeft/Model',
              'steer': True,
              'drive': True,
              'handbrake': False},
             {'collider': 'Wheels/FrontRight',
              'model': 'Wheels/FrontRight/Model',
              'steer': True,
              'drive': True,
              'handbrake': False},
             {'collider': 'Wheels/RearLeft',
              'model': 'Wheels/RearLeft/Model',
              'steer': False,
              'drive': False,
              'handbrake': True},
             {'collider': 'Wheels/RearRight',
              'model': 'Wheels/RearRight/Model',
              'steer': False,
              'drive': False,
              'handbrake': True}]},
 {'type': 'Animator', 'bools': [{'name': 'openKapi', 'value': False}]},
 {'type': 'OpenKapı', 'kapıAnimator': '', 'source': 'DoorBeep', 'beepsound': 'door_beep'}]
BODY3 = {'name': 'Body',
 'tag': 'Body',
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1},
                {'type': 'BoxCollider', 'center': [0, 0.95, 0], 'size': [1.7, 0.9, 4.2]},
                {'type': 'RedLightCeza'}]}
PIECES3 = [
    piece('Model', [0, 0.95, 0], [1.8, 1.0, 4.3], 'Vehicle3Body', enabled=False),
    piece('Lower', [0.0, 0.725, 0.025], [1.8, 0.55, 4.25], 'Vehicle3Body'),
    piece('Cabin', [0.0, 1.19, -0.65], [1.54, 0.42, 1.8], 'Vehicle3Glass'),
    piece('Windscreen', [0, 0.9756, 0.4714], [1.5, 0.5, 0.8163], 'Vehicle3Glass', rot=[30.9638, 0, 0]),
    piece('Hatch', [0, 1.0369, -1.6714], [1.5, 0.4, 0.653], 'Vehicle3Glass', rot=[-40.0303, 0, 0]),
    piece('Roof', [0.0, 1.415, -0.66], [1.62, 0.07, 1.92], 'Vehicle3Body'),
    piece('PillarB', [0.0, 1.19, -0.42], [1.58, 0.42, 0.12], 'Vehicle3Body'),
    piece('PillarC', [0.0, 1.19, -1.375], [1.58, 0.42, 0.35], 'Vehicle3Body'),
    piece('Grille', [0.0, 0.65, 2.155], [0.9, 0.2, 0.03], 'Trim'),
    piece('HeadLightL', [-0.65, 0.86, 2.155], [0.3, 0.12, 0.03], 'HeadLight'),
    piece('HeadLightR', [0.65, 0.86, 2.155], [0.3, 0.12, 0.03], 'HeadLight'),
    piece('TailLightL', [-0.74, 0.85, -2.11], [0.28, 0.2, 0.04], 'TailLight'),
    piece('TailLightR', [0.74, 0.85, -2.11], [0.28, 0.2, 0.04], 'TailLight'),
    piece('FrontBumper', [0.0, 0.51, 2.175], [1.84, 0.18, 0.15], 'Trim'),
    piece('RearBumper', [0.0, 0.51, -2.125], [1.84, 0.18, 0.15], 'Trim'),
]
PARKSENSOR3 = {'name': 'ParkSensor',
 'tag': 'park',
 'position': [0, 0.95, 0],
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1}, {'type': 'BoxCollider', 'size': [1, 0.3, 1]}]}
DOORBEEP3 = {'name': 'DoorBeep', 'components': [{'type': 'AudioSource', 'clip': 'door_beep'}]}
SMOKE3 = {'name': 'Smoke',
 'position': [0, 0.5089, -2.75],
 'scale': [1.2, 0.6, 1.2],
 'components': [{'type': 'MeshRenderer', 'mesh': 2, 'material': 'Vehicle3Smoke', 'cast_shadows': False}],
 'active': False}
WHEELS3 = {'name': 'Wheels',
 'children': [{'name': 'FrontLeft',
               'position': [-0.78, 0.5389, 1.35],
               'components': [{'type': 'WheelCollider', 'radius': 0.33, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.66, 0.66],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle3Rim'}]}]},
              {'name': 'FrontRight',
               'position': [0.78, 0.5389, 1.35],
               'components': [{'type': 'WheelCollider', 'radius': 0.33, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.66, 0.66],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle3Rim'}]}]},
              {'name': 'RearLeft',
               'position': [-0.78, 0.5389, -1.35],
               'components': [{'type': 'WheelCollider', 'radius': 0.33, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.66, 0.66],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle3Rim'}]}]},
              {'name': 'RearRight',
               'position': [0.78, 0.5389, -1.35],
               'components': [{'type': 'WheelCollider', 'radius': 0.33, 'suspension_distance': 0.3}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.66, 0.66],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle3Rim'}]}]}]}
# ---- vehicle4
COMPONENTS4 = [{'type': 'Rigidbody', 'mass': 1250, 'center_of_mass': [0, 0.4, 0], 'interpolate': True},
 {'type': 'BoxCollider', 'center': [0, 0.85, 0], 'size': [1.9, 0.9, 4.4]},
 {'type': 'PlayerVehicle', 'fuel': 50, 'tank_capacity': 50, 'consumption_rate': 0.08, 'consume_fuel': True},
 {'type': 'VehicleController',
  'idle_rpm': 900,
  'max_rpm': 6800,
  'max_torque': 420,
  'peak_torque_rpm': 4800,
  'engine_brake_torque': 45,
  'top_speed': 250,
  'gear_ratios': [3.1, 2.1, 1.55, 1.2, 0.98, 0.8],
  'reverse_ratio': 3.2,
  'final_drive': 3.6,
  'shift_up_rpm': 6500,
  'shift_down_rpm': 3500,
  'shift_time': 0.15,
  'brake_force': 16000,
  'handbrake_force': 9000,
  'handbrake_grip': 0.4,
  'rolling_resistance': 190,
  'max_steer_angle': 33,
  'high_speed_steer': 0.3,
  'steer_speed': 240,
  'drag': 0.3,
  'suspension_damping': 5000,
  'grip': 1.6,
  'roll_influence': 0.08,
  'hard_impact_speed': 6,
  'suspension_stiffness': 55000,
  'suspension_travel': 0.2,
  'wheels': [{'collider': 'Wheels/FrontLeft',
              'model': 'Wheels/FrontLeft/Model',
              'steer': True,
              'drive': False,
              'handbrake': False},
             {'collider': 'Wheels/FrontRight',
              'model': 'Wheels/FrontRight/Model',
              'steer': True,
              'drive': False,
              'handbrake': False},
             {'collider': 'Wheels/RearLeft',
              'model': 'Wheels/RearLeft/Model',
              'steer': False,
              'drive': True,
              'handbrake': True},
             {'collider': 'Wheels/RearRight',
              'model': 'Wheels/RearRight/Model',
              'steer': False,
              'drive': True,
              'handbrake': True}]},
 {'type': 'Animator', 'bools': [{'name': 'openKapi', 'value': False}]},
 {'type': 'OpenKapı', 'kapıAnimator': '', 'source': 'DoorBeep', 'beepsound': 'door_beep'}]
BODY4 = {'name': 'Body',
 'tag': 'Body',
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1},
                {'type': 'BoxCollider', 'center': [0, 0.85, 0], 'size': [1.8, 0.8, 4.3]},
                {'type': 'RedLightCeza'}]}
PIECES4 = [
    piece('Model', [0, 0.85, 0], [1.9, 0.9, 4.4], 'Vehicle4Body', enabled=False),
    piece('Lower', [0.0, 0.61, 0.0], [1.9, 0.42, 4.4], 'Vehicle4Body'),
    piece('Cabin', [0.0, 1.03, -0.55], [1.36, 0.46, 0.9], 'Vehicle4Glass'),
    piece('Windscreen', [0, 0.8074, 0.2362], [1.3, 0.5, 1.0107], 'Vehicle4Glass', rot=[27.0721, 0, 0]),
    piece('RearScreen', [0, 0.8133, -1.2754], [1.3, 0.5, 0.9228], 'Vehicle4Glass', rot=[-29.8989, 0, 0]),
    piece('Roof', [0.0, 1.26, -0.565], [1.4, 0.06, 0.97], 'Vehicle4Body'),
    piece('BonnetVentL', [-0.325, 0.83, 1.25], [0.25, 0.02, 0.5], 'Trim'),
    piece('BonnetVentR', [0.325, 0.83, 1.25], [0.25, 0.02, 0.5], 'Trim'),
    piece('SideIntakeL', [-0.955, 0.635, -0.75], [0.03, 0.17, 0.5], 'Trim'),
    piece('SideIntakeR', [0.955, 0.635, -0.75], [0.03, 0.17, 0.5], 'Trim'),
    piece('HeadLightL', [-0.65, 0.72, 2.205], [0.4, 0.08, 0.03], 'HeadLight'),
    piece('HeadLightR', [0.65, 0.72, 2.205], [0.4, 0.08, 0.03], 'HeadLight'),
    piece('Splitter', [0.0, 0.42, 2.2], [1.9, 0.08, 0.2], 'Trim'),
    piece('TailLights', [0.0, 0.71, -2.205], [1.7, 0.06, 0.03], 'TailLight'),
    piece('Diffuser', [0.0, 0.44, -2.2], [1.6, 0.12, 0.2], 'Trim'),
]
PARKSENSOR4 = {'name': 'ParkSensor',
 'tag': 'park',
 'position': [0, 0.85, 0],
 'components': [{'type': 'Rigidbody', 'is_kinematic': True, 'mass': 1}, {'type': 'BoxCollider', 'size': [1, 0.3, 1]}]}
DOORBEEP4 = {'name': 'DoorBeep', 'components': [{'type': 'AudioSource', 'clip': 'door_beep'}]}
SMOKE4 = {'name': 'Smoke',
 'position': [0, 0.4443, -2.8],
 'scale': [1.2, 0.6, 1.2],
 'components': [{'type': 'MeshRenderer', 'mesh': 2, 'material': 'Vehicle4Smoke', 'cast_shadows': False}],
 'active': False}
WHEELS4 = {'name': 'Wheels',
 'children': [{'name': 'FrontLeft',
               'position': [-0.82, 0.4843, 1.4],
               'components': [{'type': 'WheelCollider', 'radius': 0.34, 'suspension_distance': 0.2}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.68, 0.68],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle4Rim'}]}]},
              {'name': 'FrontRight',
               'position': [0.82, 0.4843, 1.4],
               'components': [{'type': 'WheelCollider', 'radius': 0.34, 'suspension_distance': 0.2}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.68, 0.68],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle4Rim'}]}]},
              {'name': 'RearLeft',
               'position': [-0.82, 0.4843, -1.4],
               'components': [{'type': 'WheelCollider', 'radius': 0.34, 'suspension_distance': 0.2}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.68, 0.68],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle4Rim'}]}]},
              {'name': 'RearRight',
               'position': [0.82, 0.4843, -1.4],
               'components': [{'type': 'WheelCollider', 'radius': 0.34, 'suspension_distance': 0.2}],
               'children': [{'name': 'Model',
                             'scale': [0.3, 0.68, 0.68],
                             'components': [{'type': 'MeshRenderer', 'mesh': 4, 'material': 'Vehicle4Rim'}]}]}]}


# ---- the look beyond the named pieces

def side_pair(name, x, y, z, size, material, rot=None):
    """The same piece on the left (x < 0) and right side."""
    return [piece(f"{name}L", (-x, y, z), size, material, rot),
            piece(f"{name}R", (x, y, z), size, material, [-a for a in rot] if rot and rot[1] else rot)]


def arches(wheels, side, bottom, paint, lip=0.05):
    """A dark wheel well on the body's side over each wheel, framed by a lip in the paint: a top
    strip and two strips slanting down to the sill."""
    out = []
    for k, (wx, wy, wz, d) in enumerate(wheels):
        s = 1 if wx > 0 else -1
        top = wy + d / 2 + 0.07
        half = d / 2 + 0.07
        out.append(piece(f"Well{k}", (s * (side + 0.004), (bottom + top) / 2, wz), (0.01, top - bottom, 2 * half), "Trim"))
        out.append(piece(f"ArchTop{k}", (s * (side + 0.012), top + lip / 2, wz), (0.025, lip, half * 1.1), paint))
        drop = top - bottom
        for e, sign in (("F", 1), ("B", -1)):
            ang = math.degrees(math.atan2(drop, half * 0.45))
            length = math.hypot(drop, half * 0.45) + lip
            out.append(piece(f"Arch{e}{k}", (s * (side + 0.012), bottom + drop / 2 + lip / 2, wz + sign * half * 0.78),
                             (0.025, lip, length), paint, [sign * ang, 0, 0]))
    return out


def edge_bevels(paint, x, y, z0, z1, size=0.16):
    """Rounded-off top edges: a strip turned 45 degrees along each long edge of a box's top."""
    rot = [0, 0, 45]
    return [piece("BevelL", (-x, y, (z0 + z1) / 2), (size, size, z1 - z0), paint, rot),
            piece("BevelR", (x, y, (z0 + z1) / 2), (size, size, z1 - z0), paint, rot)]


def cross_bevel(name, paint, width, y, z, size=0.16):
    return piece(name, (0, y, z), (width, size, size), paint, [45, 0, 0])


def corner_bevels(paint, x, y0, y1, z, name):
    return [piece(f"{name}L", (-x, (y0 + y1) / 2, z), (0.14, y1 - y0, 0.14), paint, [0, 45, 0]),
            piece(f"{name}R", (x, (y0 + y1) / 2, z), (0.14, y1 - y0, 0.14), paint, [0, 45, 0])]


def mirror(paint, x, y, z, arm, head):
    """Door mirrors: an arm out from the body and a head in the paint with a glass face behind."""
    hw, hh, hd = head
    out = []
    for side, s in (("L", -1), ("R", 1)):
        out.append(piece(f"MirrorArm{side}", (s * (x + arm / 2), y, z), (arm, 0.04, 0.04), "Trim"))
        out.append(piece(f"Mirror{side}", (s * (x + arm + hw / 2), y, z), (hw, hh, hd), paint))
        out.append(piece(f"MirrorGlass{side}", (s * (x + arm + hw / 2), y, z - hd / 2 - 0.006), (hw * 0.8, hh * 0.85, 0.01), "Chrome"))
    return out


def bus_details(wheels):
    paint = "Vehicle1Body"
    side, bottom, top, front, rear = 1.25, 0.6, 3.3, 5.75, -5.75
    d = arches(wheels, side, bottom, paint)
    d += edge_bevels(paint, side, top, rear + 0.1, front - 0.1)
    d += [cross_bevel("BevelFront", paint, 2.4, top, front), cross_bevel("BevelRear", paint, 2.4, top, rear)]
    d += corner_bevels(paint, side, bottom + 0.1, top - 0.1, front, "CornerFront")
    d += corner_bevels(paint, side, bottom + 0.1, top - 0.1, rear, "CornerRear")
    # Seats behind the side windows: a back and a headrest each row, and the grab rail along them.
    for s, name in ((-1, "L"), (1, "R")):
        z = -4.9
        row = 0
        while z < (3.9 if s > 0 else 5.0):
            d.append(piece(f"Seat{name}{row}", (s * 1.273, 2.17, z), (0.01, 0.34, 0.5), "Trim"))
            d.append(piece(f"Headrest{name}{row}", (s * 1.274, 2.42, z), (0.01, 0.14, 0.3), "Trim"))
            z += 0.9
            row += 1
        d.append(piece(f"GrabRail{name}", (s * 1.275, 2.83, -0.45 if s > 0 else 0), (0.01, 0.03, 8.8 if s > 0 else 10.2), "Chrome"))
    d += [piece("DoorStep", (1.2, 0.66, 4.85), (0.2, 0.1, 1.1), "Trim"),
          piece("DoorRail", (1.285, 1.9, 4.3), (0.02, 1.4, 0.03), "Chrome"),
          piece("DoorPanelLow", (1.273, 1.05, 4.85), (0.01, 0.55, 1.1), "Trim")]
    d += mirror(paint, side, 2.9, 5.55, 0.3, (0.08, 0.5, 0.22))
    d += [piece("WiperL", (-0.5, 1.55, 5.775), (0.9, 0.03, 0.02), "Trim", [0, 0, 20]),
          piece("WiperR", (0.5, 1.55, 5.775), (0.9, 0.03, 0.02), "Trim", [0, 0, 20]),
          piece("GrilleFront", (0, 0.98, 5.765), (1.2, 0.22, 0.02), "Chrome"),
          piece("Plate", (0, 0.75, 5.91), (0.52, 0.12, 0.02), "Chrome")]
    for k in range(5):
        d.append(piece(f"EngineGrille{k}", (0, 1.0 + 0.1 * k, -5.765), (1.6, 0.04, 0.02), "Trim"))
    d += [piece("IndicatorFrontL", (-1.15, 1.1, 5.76), (0.14, 0.14, 0.04), "TailLight"),
          piece("IndicatorFrontR", (1.15, 1.1, 5.76), (0.14, 0.14, 0.04), "TailLight"),
          piece("BrakeLightHigh", (0, 3.2, -5.76), (0.8, 0.06, 0.03), "TailLight")]
    return d


def truck_details(wheels):
    paint = "Vehicle2Body"
    d = []
    # The cab: wheel wells, a roof fairing up to the box, a sun visor, mirrors on long arms, steps.
    front_wheels = [w for w in wheels if w[2] > 0]
    d += arches(front_wheels, 1.2, 0.95, paint)
    d += [piece("RoofFairing", (0, 3.18, 2.3), (2.3, 0.1, 1.9), paint, [13, 0, 0]),
          piece("FairingSideL", (-1.15, 3.2, 1.95), (0.05, 0.3, 1.1), paint),
          piece("FairingSideR", (1.15, 3.2, 1.95), (0.05, 0.3, 1.1), paint),
          piece("SunVisor", (0, 2.98, 3.58), (2.2, 0.05, 0.25), "Trim", [-8, 0, 0]),
          cross_bevel("CabBevelFront", paint, 2.3, 3.05, 3.5, 0.14)]
    d += corner_bevels(paint, 1.2, 1.0, 3.0, 3.5, "CabCorner")
    d += mirror(paint, 1.2, 2.6, 3.35, 0.35, (0.08, 0.6, 0.22))
    for k in range(5):
        d.append(piece(f"GrilleBar{k}", (0, 1.22 + 0.14 * k, 3.535), (1.36, 0.04, 0.02), "Trim"))
    d += side_pair("Step", 1.18, 1.05, 1.65, (0.12, 0.06, 0.45), "Chrome")
    d += side_pair("StepLow", 1.18, 0.75, 1.65, (0.12, 0.06, 0.45), "Chrome")
    d += side_pair("DoorLine", 1.205, 2.0, 1.45, (0.01, 1.9, 0.02), "Trim")
    d += side_pair("DoorHandle", 1.21, 2.05, 1.7, (0.02, 0.04, 0.16), "Chrome")
    for k, x in enumerate((-0.5, 0, 0.5)):
        d.append(piece(f"MarkerLight{k}", (x, 3.1, 3.45), (0.12, 0.05, 0.05), "HeadLight"))
    # Mudguards over the rear axles, and the box's corner posts and rear lights.
    rear = [w for w in wheels if w[2] < 0]
    for s, side in ((-1, "L"), (1, "R")):
        z0, z1 = min(w[2] for w in rear) - 0.7, max(w[2] for w in rear) + 0.7
        d.append(piece(f"Mudguard{side}", (s * 1.05, 1.42, (z0 + z1) / 2), (0.46, 0.04, z1 - z0), "Trim"))
        d.append(piece(f"MudguardFlap{side}", (s * 1.05, 1.05, z0), (0.42, 0.7, 0.02), "Trim"))
    for s, side in ((-1, "L"), (1, "R")):
        for e, z in (("Front", 1.14), ("Rear", -3.5)):
            d.append(piece(f"CargoPost{e}{side}", (s * 1.25, 2.375, z), (0.06, 2.15, 0.06), "Chrome"))
    # The coupling at the hitch: a drawbar jaw on a cross member, and its pin.
    d += [piece("CouplingBeam", (0, 0.95, -3.52), (1.6, 0.2, 0.12), "Trim"),
          piece("CouplingBar", (0, 0.9, -3.62), (0.18, 0.16, 0.22), "Trim"),
          piece("CouplingJaw", (0, 0.9, -3.76), (0.34, 0.24, 0.14), "Chrome"),
          piece("CouplingPin", (0, 0.9, -3.76), (0.06, 0.4, 0.06), "Chrome", mesh=CYLINDER),
          piece("AirLineRed", (0.25, 1.15, -3.55), (0.03, 0.03, 0.2), "TailLight"),
          piece("AirLineYellow", (-0.25, 1.15, -3.55), (0.03, 0.03, 0.2), "HeadLight")]
    return d


def car_details(index, wheels):
    paint = f"Vehicle{index + 1}Body"
    glass = f"Vehicle{index + 1}Glass"
    d = []
    if index == 2:  # the hatchback: upright, mirrors at the A pillar, a roof spoiler over the hatch
        side, bottom, z0, z1, top = 0.9, 0.45, -2.1, 2.15, 1.0
        d += arches(wheels, side, bottom, paint, 0.04)
        d += edge_bevels(paint, side, top, z0 + 0.15, z1 - 0.15, 0.1)
        d += [cross_bevel("BevelNose", paint, 1.7, top, z1, 0.12), cross_bevel("BevelTail", paint, 1.7, top, z0, 0.12)]
        d += mirror(paint, 0.78, 1.02, 0.35, 0.1, (0.1, 0.1, 0.14))
        d += side_pair("SideGlass", 0.771, 1.19, -0.6, (0.01, 0.36, 1.6), glass)
        d += side_pair("DoorLineA", 0.905, 0.73, 0.3, (0.01, 0.5, 0.015), "Trim")
        d += side_pair("DoorLineB", 0.905, 0.73, -0.55, (0.01, 0.5, 0.015), "Trim")
        d += side_pair("Handle", 0.91, 0.9, -0.35, (0.015, 0.035, 0.14), "Chrome")
        d += side_pair("Sill", 0.905, 0.5, 0.0, (0.015, 0.06, 1.9), "Trim")
        d += [piece("RoofSpoiler", (0, 1.44, -1.6), (1.4, 0.05, 0.22), paint, [-10, 0, 0]),
              piece("Plate", (0, 0.5, 2.255), (0.5, 0.11, 0.02), "Chrome"),
              piece("PlateRear", (0, 0.7, -2.135), (0.5, 0.11, 0.02), "Chrome"),
              piece("ExhaustTip", (0.5, 0.47, -2.12), (0.08, 0.15, 0.08), "Chrome", [90, 0, 0], CYLINDER),
              piece("BrakeLightHigh", (0, 1.36, -1.93), (0.5, 0.04, 0.02), "TailLight", [-40, 0, 0])]
        for k in range(3):
            d.append(piece(f"GrilleBar{k}", (0, 0.6 + 0.05 * k, 2.175), (0.86, 0.015, 0.01), "Chrome"))
    else:  # the sports car: low, wide, a wing-less tail with twin pipes and side scoops
        side, bottom, z0, z1, top = 0.95, 0.4, -2.2, 2.2, 0.82
        d += arches(wheels, side, bottom, paint, 0.05)
        d += edge_bevels(paint, side, top, z0 + 0.1, z1 - 0.1, 0.1)
        d += [cross_bevel("BevelNose", paint, 1.8, top, z1, 0.14), cross_bevel("BevelTail", paint, 1.8, top, z0, 0.1)]
        d += [piece("NoseSlope", (0, 0.79, 1.95), (1.8, 0.06, 0.55), paint, [12, 0, 0])]
        d += mirror(paint, 0.68, 0.95, 0.15, 0.12, (0.12, 0.08, 0.16))
        d += side_pair("SideGlass", 0.681, 1.03, -0.55, (0.01, 0.38, 0.8), glass)
        d += side_pair("DoorLine", 0.955, 0.62, 0.25, (0.01, 0.36, 0.015), "Trim")
        d += side_pair("Handle", 0.96, 0.76, -0.2, (0.015, 0.03, 0.12), "Chrome")
        d += side_pair("Sill", 0.955, 0.44, 0.0, (0.015, 0.05, 2.0), "Trim")
        d += [piece("PipeL", (-0.35, 0.5, -2.23), (0.09, 0.12, 0.09), "Chrome", [90, 0, 0], CYLINDER),
              piece("PipeR", (0.35, 0.5, -2.23), (0.09, 0.12, 0.09), "Chrome", [90, 0, 0], CYLINDER),
              piece("Plate", (0, 0.55, 2.215), (0.45, 0.1, 0.02), "Chrome"),
              piece("DRLL", (-0.65, 0.7, 2.21), (0.4, 0.015, 0.02), "HeadLight"),
              piece("DRLR", (0.65, 0.7, 2.21), (0.4, 0.015, 0.02), "HeadLight"),
              piece("IntakeL", (-0.55, 0.52, 2.205), (0.45, 0.12, 0.02), "Trim"),
              piece("IntakeR", (0.55, 0.52, 2.205), (0.45, 0.12, 0.02), "Trim")]
    return d


def spokes(model, material, count, thickness=0.07, reach=0.6):
    """A rim with spokes and a hub inside the wheel, in the wheel's own (unit) frame so it turns
    with it and takes the rim shop's colour."""
    kids = [piece(f"Spoke{k}", (0, 0, 0), (1.04, thickness, reach), material, [180 / count * k, 0, 0]) for k in range(count)]
    kids.append(piece("Hub", (0, 0, 0), (0.22, 1.06, 0.22), material, [0, 0, 90], CYLINDER))
    kids.append(piece("RimRing", (0, 0, 0), (reach * 1.1, 1.02, reach * 1.1), material, [0, 0, 90], CYLINDER))
    model["children"] = kids
    return model


TABLES = [
    (COMPONENTS1, BODY1, PIECES1, PARKSENSOR1, DOORBEEP1, WHEELS1, SMOKE1),
    (COMPONENTS2, BODY2, PIECES2, PARKSENSOR2, DOORBEEP2, WHEELS2, SMOKE2),
    (COMPONENTS3, BODY3, PIECES3, PARKSENSOR3, DOORBEEP3, WHEELS3, SMOKE3),
    (COMPONENTS4, BODY4, PIECES4, PARKSENSOR4, DOORBEEP4, WHEELS4, SMOKE4),
]


def template(index):
    """Vehicle index (0 bus, 1 truck, 2 car, 3 sports car) as the level template."""
    comps, body, pieces, park, beep, wheels, smoke = copy.deepcopy(TABLES[index])
    places = []
    for wheel in wheels["children"]:
        model = next(c for c in wheel["children"] if c["name"] == "Model")
        x, y, z = wheel["position"]
        places.append((x, y, z, model["scale"][1]))
        spokes(model, model["components"][0]["material"], (5, 5, 5, 6)[index])
    detail = [bus_details, truck_details, lambda w: car_details(2, w), lambda w: car_details(3, w)][index](places)
    body = dict(body, children=pieces + detail)
    names = [c["name"] for c in body["children"]]
    assert len(names) == len(set(names)), "body pieces are found by name"
    return {"name": f"Vehicle{index + 1}", "tag": "Vehicle", "components": comps,
            "children": [body, park, beep, wheels, smoke, {"name": "Parts"}]}


def main(out):
    os.makedirs(out, exist_ok=True)
    for i in range(4):
        with open(os.path.join(out, f"vehicle{i + 1}.json"), "w", encoding="utf-8") as f:
            json.dump(template(i), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        main(sys.argv[2])
    elif len(sys.argv) == 1:
        main(TEMPLATES)
    else:
        sys.exit("usage: vehicle_models.py [--out DIR]")
