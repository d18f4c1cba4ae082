"""The rim shop of the parking vehicle choice, as builders for that screen's scene.

rim_sets(wheel_positions, size) makes the four rim designs' objects of one vehicle ("Rims/0".."/3",
one object per wheel, the same wheel at the same index) and car_rings(prefix) the CarRings that
shows the stored design; rim_shop_panel(prefix) is the panel with four rim buttons, their lock
icons, the coins text and the not-enough-coins notice, wired to a RingSport.
"""
from make_levels import BALANCES, balance_badge, button, call, obj, rect, text

RIM_PRICES = [0, 500, 1000, 2000]
RIM_LOOKS = [("RimSteel", 0.55), ("RimChrome", 0.7), ("RimGold", 0.75), ("RimBlack", 0.8)]


def rim_sets(wheel_positions, size=0.66):
    sets = []
    for k, (material, spread) in enumerate(RIM_LOOKS):
        # Design 0 shows until CarRings shows the stored one; the holders stay on.
        sets.append(obj(str(k), children=[
            obj(f"W{i}", [{"type": "MeshRenderer", "mesh": 1, "material": material}],
                position=[x + (0.02 if x > 0 else -0.02), y, z], rotation=[0, 0, 90],
                scale=[size * spread, 0.08, size * spread], active=(k == 0)) for i, (x, y, z) in enumerate(wheel_positions)]))
    return obj("Rims", children=sets)


def car_rings(prefix, wheels):
    """The CarRings of a vehicle whose rim sets are at prefix + "/Rims"."""
    return {"type": "CarRings", **{f"rings_{k}": [f"{prefix}/Rims/{k}/W{i}" for i in range(wheels)] for k in range(4)}}


def rim_shop_panel(canvas_path, shop_object="RimShop"):
    """The rim panel (inactive until opened) and its RingSport on shop_object."""
    panel = f"{canvas_path}/RimPanel"
    buttons = []
    for k in range(4):
        b = button(f"Rim{k}", f"RIM {k + 1}  {RIM_PRICES[k]}", [call(shop_object, "SelectRing", k)],
                   pos=(-330 + 220 * k, -200), size=(200, 64))
        b["children"].append(obj("Lock", [rect(pos=(80, 24), size=(28, 28)),
                                          {"type": "Image", "color": [0.95, 0.75, 0.2, 1], "sprite": "lock"}]))
        # Prices are in "Coins".
        b["children"].append(obj("Price", [rect(pos=(-84, 0), size=(22, 22)),
                                           {"type": "Image", "color": list(BALANCES["Coins"][1]), "sprite": BALANCES["Coins"][0]}]))
        buttons.append(b)
    notice = obj("NoCoins", [rect(size=(520, 200)), {"type": "Image", "color": [0.05, 0.05, 0.08, 0.92], "sprite": "button"}], [
        text("Message", "NOT ENOUGH COINS", pos=(0, 40), size=(480, 50), font=28),
        button("Close", "OK", [call(f"{panel}/NoCoins", "SetActive", False)], pos=(0, -50))], active=False)
    panel_obj = obj("RimPanel", [rect(size=(1000, 560))], buttons + [
        balance_badge("Coins", anchor=(0.5, 1), pos=(-70, -40), size=(120, 34), font=18),
        text("Coins", "0", anchor=(0.5, 1), pos=(70, -40), size=(160, 50), font=30), notice], active=False)
    shop = obj(shop_object, [{"type": "RingSport", "ringPrice": RIM_PRICES, "ScoreText": f"{panel}/Coins",
                              "ringLocks": [f"{panel}/Rim{k}/Lock" for k in range(4)], "Shop": f"{panel}/NoCoins"}])
    return panel_obj, shop
