"""Route nodes of a race track from its centre line: the editor's path drawing, done offline.

A track is a closed polygon of corner points with a radius per corner; centre_line() rounds the
corners into arcs and samples the whole lap. path_nodes() lays nodes along it as the route
follower needs them: children of the path object named 1..n in order, each linked to the next
and the previous (node n's next is node 1 and node 1's previous is node n: a closed circuit),
each facing its next node (world up kept), and a braking flag on the nodes before a sharp bend.

Frame: x right, y up, z forward; a heading (yaw) of 0 looks along +z, 90 along +x.
"""
import math


def r3(v):
    return round(v, 3)


def heading(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def turn(a, b):
    """Signed change from heading a to heading b, in -180..180."""
    return (b - a + 180.0) % 360.0 - 180.0


def centre_line(corners, radii, step=1.0):
    """Points about step apart round the closed polygon corners, each corner rounded to an arc of
    its radius. Returns [(x, z)], starting where the straight to corner 1 leaves corner 0's arc."""
    n = len(corners)
    pieces = []  # per corner: (arc start, arc end, centre, radius, signed sweep in radians)
    for i in range(n):
        p0, p1, p2 = corners[i - 1], corners[i], corners[(i + 1) % n]
        d1 = norm((p1[0] - p0[0], p1[1] - p0[1]))
        d2 = norm((p2[0] - p1[0], p2[1] - p1[1]))
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        dot = max(-1.0, min(1.0, d1[0] * d2[0] + d1[1] * d2[1]))
        theta = math.acos(dot)
        r = radii[i]
        t = r * math.tan(theta / 2)
        a = (p1[0] - d1[0] * t, p1[1] - d1[1] * t)
        b = (p1[0] + d2[0] * t, p1[1] + d2[1] * t)
        # The centre lies on the side the road turns to.
        side = 1 if cross < 0 else -1  # cross < 0: a turn to the right (x right, z forward)
        normal = (d1[1] * side, -d1[0] * side)
        c = (a[0] + normal[0] * r, a[1] + normal[1] * r)
        pieces.append((a, b, c, r, theta * (-side)))
    points = []
    for i in range(n):
        # The straight from corner i's arc to corner i + 1's, then that arc.
        b = pieces[i][1]
        a, _, c, r, sweep = pieces[(i + 1) % n]
        length = math.dist(b, a)
        count = max(1, int(length / step))
        for k in range(count):
            points.append((b[0] + (a[0] - b[0]) * k / count, b[1] + (a[1] - b[1]) * k / count))
        start = math.atan2(a[0] - c[0], a[1] - c[1])
        count = max(1, int(abs(sweep) * r / step))
        for k in range(count):
            ang = start - sweep * k / count
            points.append((c[0] + r * math.sin(ang), c[1] + r * math.cos(ang)))
    return points


def norm(v):
    length = math.hypot(v[0], v[1])
    return (v[0] / length, v[1] / length)


def resample(points, spacing, start_at=0.0):
    """Points spacing apart along the closed line, the first start_at metres after points[0]."""
    n = len(points)
    seg = [math.dist(points[i], points[(i + 1) % n]) for i in range(n)]
    total = sum(seg)
    count = int(total // spacing)
    spacing = total / count  # whole lap in equal steps, so the last node leads on to the first
    out, i, walked = [], 0, 0.0
    for k in range(count):
        want = (start_at + k * spacing) % total
        if want < walked:
            i, walked = 0, 0.0
        while walked + seg[i] < want:
            walked += seg[i]
            i = (i + 1) % n
        f = (want - walked) / seg[i] if seg[i] else 0
        a, b = points[i], points[(i + 1) % n]
        out.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
    return out, total


def braking(nodes, look=4, limit=28.0):
    """A node brakes when the road bends by more than limit degrees within the next look nodes:
    the approach to a sharp bend and the bend itself."""
    n = len(nodes)
    heads = [heading(nodes[(k + 1) % n][0] - nodes[k][0], nodes[(k + 1) % n][1] - nodes[k][1]) for k in range(n)]
    flags = []
    for k in range(n):
        ahead = max(abs(turn(heads[k], heads[(k + j) % n])) for j in range(1, look + 1))
        flags.append(ahead > limit)
    return flags, heads


def path_nodes(path, nodes, y, color=(1, 0.5, 0, 1)):
    """The node objects of the path object named path: names, links, facings and brake flags."""
    flags, heads = braking(nodes)
    n = len(nodes)
    out = []
    for k, (x, z) in enumerate(nodes):
        name = str(k + 1)
        out.append({"name": name, "position": [r3(x), y, r3(z)], "rotation": [0, r3(heads[k] % 360), 0],
                    "components": [{"type": "AINode", "nextNode": f"{path}/{(k + 1) % n + 1}",
                                    "previousNode": f"{path}/{(k - 1) % n + 1}",
                                    "nodeSetting": {"brakeing": flags[k]}, "GizmosColor": list(color)}]})
    return out


def frames(points):
    """(x, z, heading) at each point of a closed line, the heading toward the next point."""
    n = len(points)
    return [(p[0], p[1], heading(points[(k + 1) % n][0] - p[0], points[(k + 1) % n][1] - p[1]))
            for k, p in enumerate(points)]


def offset(x, z, yaw, right, ahead=0.0):
    """The point right metres to the right of (x, z) facing yaw, and ahead metres along it."""
    a = math.radians(yaw)
    return (x + math.cos(a) * right + math.sin(a) * ahead, z - math.sin(a) * right + math.cos(a) * ahead)
