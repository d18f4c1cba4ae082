"""The vehicles of the parking road, per vehicle type (0 Car, 1 Bus, 2 Truck).

The vehicle choice screen shows them in this order with these prices in "Coins"; the parking
levels' loader makes the same list, so index n on the screen is index n in the level. Vehicle 0 of
each type is owned from the first start. `base` is the showroom model (make_levels.vehicle_template)
each one is built from; `paint` its body material and `scale` how it is stretched from that model.
"""

VEHICLE_TYPES = ["Car", "Bus", "Truck"]

FLEET = {
    0: [
        {"name": "City Hatch", "price": 0, "base": 2, "paint": "CarPaint", "scale": [1.0, 1.0, 1.0]},
        {"name": "Sport Coupe", "price": 5, "base": 3, "paint": "SportsPaint", "scale": [1.0, 1.0, 1.0]},
        {"name": "Family Estate", "price": 12, "base": 2, "paint": "CarPaint", "scale": [1.05, 1.1, 1.12]},
    ],
    1: [
        {"name": "City Bus", "price": 0, "base": 0, "paint": "BusPaint", "scale": [1.0, 1.0, 1.0]},
        {"name": "Midi Bus", "price": 6, "base": 0, "paint": "BusPaint", "scale": [0.95, 0.95, 0.75]},
        {"name": "Coach", "price": 15, "base": 0, "paint": "BusPaint", "scale": [1.0, 1.12, 1.1]},
    ],
    2: [
        {"name": "Box Truck", "price": 0, "base": 1, "paint": "TruckPaint", "scale": [1.0, 1.0, 1.0]},
        {"name": "Tipper", "price": 6, "base": 1, "paint": "TruckPaint", "scale": [1.0, 1.05, 0.9]},
        {"name": "Long Hauler", "price": 15, "base": 1, "paint": "TruckPaint", "scale": [1.0, 1.1, 1.2]},
    ],
}

# Scene names: each type's level list and vehicle choice, and its parking scenes by day and night.
MENU_SCENE = {0: "CarMissions", 1: "BusMissions", 2: "TruckMissions"}
DAY_SCENE = {0: "CarParkingDay", 1: "BusParkingDay", 2: "TruckParkingDay"}
NIGHT_SCENE = {0: "CarParkingNight", 1: "BusParkingNight", 2: "TruckParkingNight"}
LEVELS_PER_TYPE = 5

# The paint palette of the vehicle choice screen's colour picker and of each parking vehicle's
# ColorLoader, in the same order: "CarColor" + model (and Bus, Truck) hold an index into it.
PALETTE = [
    [1.0, 1.0, 1.0, 1], [0.85, 0.1, 0.1, 1], [0.1, 0.35, 0.85, 1], [0.1, 0.1, 0.12, 1],
    [0.95, 0.75, 0.1, 1], [0.1, 0.6, 0.25, 1], [0.95, 0.45, 0.1, 1], [0.6, 0.62, 0.65, 1],
]
