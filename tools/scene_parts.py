"""The pieces every scene tool builds its objects from: objects, rect transforms, texts, buttons and
balance badges, with the palette and the HUD's shared places. It imports no other tool, so every
tool can import it."""

# The level's ad banner covers the top 9 % of the screen's shorter side (its height, in landscape),
# whatever the density: what stands at the top of the HUD is placed from the banner's edge down.
BANNER_EDGE = 0.91
# The HUD's right-hand column of buttons, 64 high, stands on the pedals, which reach 20 % of the
# screen's height: the anchor, and each button's centre above it, up to where the top row under the
# banner begins on a 600-high screen.
RIGHT_ANCHOR = (1, 0.2)
RIGHT_COLUMN = (38, 108, 178, 248, 318)

# One palette for the menu and the levels (the menu scene uses the same values): buttons that go
# on, that go back or close, that spend or finish, and that destroy; dialogs and readout panels.
PALETTE = {
    "action": (0.16, 0.45, 0.85, 1), "neutral": (0.4, 0.4, 0.4, 1), "go": (0.15, 0.7, 0.3, 1),
    "fuel": (0.95, 0.55, 0.1, 1), "danger": (0.8, 0.2, 0.2, 1), "dialog": (0.1, 0.1, 0.12, 0.95),
    "readout": (0.05, 0.05, 0.08, 0.7), "accent": (1, 0.85, 0.3, 1),
}

# The three balances never mix; wherever one is shown or spent its name and mark stand beside the
# number, so a player can tell "GameScore" from "Money" from "Coins".
BALANCES = {
    "GameScore": ("icon_gamescore", (1, 0.82, 0.25, 1)),
    "Money": ("icon_money", (0.45, 0.9, 0.45, 1)),
    "Coins": ("icon_coins", (1, 0.62, 0.22, 1)),
}


def obj(name, components=(), children=(), **keys):
    o = {"name": name}
    o.update(keys)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(160, 60), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}


def text(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 50), font=24, color=(1, 1, 1, 1)):
    return obj(name, [rect(anchor, pos, size), {"type": "Text", "text": value, "font_size": font, "color": list(color)}])


def button(name, label, calls, anchor=(0.5, 0.5), pos=(0, 0), size=(180, 64), color=PALETTE["action"], active=True,
           label_color=(1, 1, 1, 1), icon=None):
    """A rounded button; with an icon (a sprite drawn by the renderer) the icon stands left of the
    label, or alone in the middle when the label is empty."""
    children = []
    if icon:
        side = min(size[1] - 16, 48)
        icon_x = 0 if not label else -size[0] / 2 + 10 + side / 2
        children.append(obj("Icon", [rect(pos=(icon_x, 0), size=(side, side)),
                                     {"type": "Image", "color": list(label_color), "sprite": icon}]))
    if label or not icon:
        if icon:
            width = size[0] - side - 24
            children.append(text("Label", label, pos=(size[0] / 2 - 6 - width / 2, 0), size=(width, size[1]), font=20,
                                 color=label_color))
        else:
            children.append(text("Label", label, size=size, font=22, color=label_color))
    o = obj(name, [rect(anchor, pos, size), {"type": "Image", "color": list(color), "sprite": "button"},
                   {"type": "Button", "on_click": calls}], children)
    if not active:
        o["active"] = False
    return o


def held_button(name, label, down, up, **looks):
    """A button that acts while held: down on the press, up on the release."""
    o = button(name, label, [], **looks)
    o["components"].append({"type": "PressEvents", "on_down": down, "on_up": up})
    return o


def balance_badge(balance, anchor=(0.5, 0.5), pos=(0, 0), size=(150, 32), font=16):
    """The mark and name of a balance, laid beside the number that shows or spends it. Named
    "Balance" + the balance, so a scene can hold one of each."""
    sprite, colour = BALANCES[balance]
    h = size[1]
    return obj(f"Balance{balance}", [rect(anchor, pos, size)], [
        obj("Icon", [rect(pos=(-size[0] / 2 + h / 2, 0), size=(h, h)), {"type": "Image", "color": list(colour), "sprite": sprite}]),
        text("Name", balance, pos=(h / 2 + 2, 0), size=(size[0] - h - 4, h), font=font, color=colour),
    ])


def call(target, op, arg=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c
