#!/usr/bin/env python3
"""Writes Prefabs/GalaxyMap/GalaxyMapScene.json, the galaxy map's 3D scene.

The scene is laid out on the screen it is framed for (1280 x 720): each
destination is put where its body should appear and projected back onto the
plane of the orbits through the map's camera, so the layout reads like the
screen. Rerun after changing a number here:
    tools/content/make_galaxy_map_scene.py
"""
import json
import math
import os
import random

W, H = 1280.0, 720.0
LAYER = 9
ROOT = [0.0, -100.0, 0.0]
CAM_POS = [0.0, 12.0, -15.0]
PITCH = 36.0
FOV = 42.0

th = math.radians(PITCH)
fwd = (0.0, -math.sin(th), math.cos(th))
up = (0.0, math.cos(th), math.sin(th))
right = (1.0, 0.0, 0.0)
K = (H / 2) / math.tan(math.radians(FOV) / 2)

def dot(a, b): return sum(x * y for x, y in zip(a, b))
def sub(a, b): return [x - y for x, y in zip(a, b)]
def add(a, b): return [x + y for x, y in zip(a, b)]
def mul(a, s): return [x * s for x in a]

def project(p):
    d = sub(p, CAM_POS)
    z = dot(d, fwd)
    return (W / 2 + dot(d, right) / z * K, H / 2 - dot(d, up) / z * K, z)

def unproject(sx, sy, plane_y=0.0):
    # ray through the pixel, hit with the plane y = plane_y
    x = (sx - W / 2) / K
    y = (H / 2 - sy) / K
    direction = add(add(mul(right, x), mul(up, y)), fwd)
    t = (plane_y - CAM_POS[1]) / direction[1]
    return add(CAM_POS, mul(direction, t))

def unproject_depth(sx, sy, depth):
    x = (sx - W / 2) / K
    y = (H / 2 - sy) / K
    direction = add(add(mul(right, x), mul(up, y)), fwd)
    return add(CAM_POS, mul(direction, depth))

def r3(v): return [round(x, 4) for x in v]

def euler_up_to(n):
    # rotation taking local +y onto n (x first, then y)
    l = math.sqrt(dot(n, n)); n = [c / l for c in n]
    a = math.degrees(math.acos(max(-1, min(1, n[1]))))
    b = math.degrees(math.atan2(n[0], n[2]))
    return [round(a, 2), round(b, 2), 0]

def obj(name, comps=None, children=None, position=None, rotation=None, scale=None, active=None):
    o = {"name": name, "layer": LAYER}
    if active is not None: o["active"] = active
    if position is not None: o["position"] = r3(position)
    if rotation is not None: o["rotation"] = r3(rotation)
    if scale is not None: o["scale"] = r3(scale)
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def mesh(shape, color, **kw):
    c = {"type": "MeshRenderer", "shape": shape, "color": color}
    c.update(kw)
    return c

def shape(name, sh, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, **kw):
    return obj(name, [mesh(sh, color, **kw)], position=list(position), scale=list(scale), rotation=rotation)

def motion(spin=None, amp=None, speed=None, phase=None):
    c = {"type": "IdleMotion"}
    if spin: c["spin"] = spin
    if amp is not None: c["bobAmplitude"] = amp
    if speed is not None: c["bobSpeed"] = speed
    if phase is not None: c["bobPhase"] = phase
    return c

rng = random.Random(7)

def band(name, lat, width, color):
    # a thin torus round the globe at a latitude (fraction of the radius,
    # -1..1), mostly sunk into the surface, shows as a stripe `width` wide
    t = width / 1.6
    sinl = max(-0.95, min(0.95, lat))
    cosl = math.sqrt(1 - sinl * sinl)
    centre = 0.5 - 0.6 * t
    rc = centre * cosl
    ro = rc + t
    ir = max(0.0, (rc - t) / ro)
    return shape(name, "Torus", color, position=(0, centre * sinl, 0), scale=(2 * ro, 2 * ro, 2 * ro),
                 innerRadius=round(ir, 3), segments=24)

def patches(prefix, color, count, size, seed, lat=(-0.8, 0.8), flat=0.22, lift=0.47, stretch=1.0):
    r = random.Random(seed)
    out = []
    for i in range(count):
        sy = r.uniform(*lat)
        ang = r.uniform(0, 2 * math.pi)
        rad = math.sqrt(1 - sy * sy)
        n = [rad * math.cos(ang), sy, rad * math.sin(ang)]
        s = size * r.uniform(0.7, 1.3)
        # a low round blob: a fully rounded box of few steps is a cheap sphere
        out.append(shape(f"{prefix}{i}", "RoundedBox", color, position=mul(n, lift), rotation=euler_up_to(n),
                         scale=(s * stretch, s * flat, s * r.uniform(0.6, 1.0)), roundness=0.5, segments=2))
    return out

halo = lambda: obj("Halo", [mesh("Torus", "#7fd8ffd0", innerRadius=0.9, segments=48, emission=0.8)], position=[0, 0, 0],
                   scale=[1.45, 0.04, 1.45], active=False)

def body(name, screen, radius, globe_children, tilt=(0, 0, 18), spin=12, extra=None, plane_y=0.0):
    pos = unproject(screen[0], screen[1], plane_y)
    globe = obj("Globe", [motion(spin=[0, spin, 0])], globe_children, rotation=list(tilt))
    kids = [globe, halo()] + (extra or [])
    return obj(name, None, kids, position=pos, scale=[2 * radius] * 3), pos

bodies = []
positions = {}

# Mars: the first colony, rust red with dark plains and a white cap
mars, positions["Mars"] = body("Mars", (330, 300), 0.62, [
    shape("Surface", "Sphere", "#c4532f"),
    *patches("Plain", "#8c3a24", 7, 0.34, 11, flat=0.16, lift=0.475),
    *patches("Dust", "#d9794a", 4, 0.3, 12, flat=0.16, lift=0.478),
    shape("Cap", "Sphere", "#f3efe9", position=(0, 0.43, 0), scale=(0.44, 0.16, 0.44)),
    shape("CapSouth", "Sphere", "#e6dfd6", position=(0, -0.45, 0), scale=(0.3, 0.1, 0.3)),
], tilt=(0, 0, 25), spin=14)
bodies.append(mars)

# Forge: the hot giant, banded in fire colours
forge, positions["Forge"] = body("Forge", (615, 250), 1.05, [
    shape("Surface", "Sphere", "#e0702a"),
    band("Band0", 0.0, 0.11, "#f7b04c"),
    band("Band1", 0.36, 0.08, "#b5401c"),
    band("Band2", -0.34, 0.09, "#c9521f"),
    band("Band3", 0.62, 0.06, "#ffd27a"),
    band("Band4", -0.62, 0.07, "#9c3318"),
    shape("Storm", "Sphere", "#ffcf6a", position=(0.33, -0.08, -0.35), rotation=euler_up_to([0.66, -0.16, -0.7]),
          scale=(0.22, 0.06, 0.13)),
], tilt=(0, 0, 8), spin=9)
bodies.append(forge)

# Laguna: the living ocean world, green islands under white clouds
laguna, positions["Laguna"] = body("Laguna", (905, 305), 0.72, [
    shape("Surface", "Sphere", "#2c9fb5"),
    *patches("Island", "#5dbb63", 9, 0.22, 21, flat=0.12, lift=0.476, stretch=1.4),
    obj("Clouds", [motion(spin=[0, 8, 0])], patches("Cloud", "#f4f8ffb8", 8, 0.12, 22, flat=0.3, lift=0.487, stretch=2.0)),
], tilt=(0, 0, -15), spin=11)
bodies.append(laguna)

# Station Pegasus: a built hub with a turning habitat ring, spokes and panels
station_parts = [
    shape("Core", "Cylinder", "#c9d2e0", scale=(0.2, 0.62, 0.2), segments=12),
    shape("CoreCapTop", "Cone", "#9aa7bd", position=(0, 0.4, 0), scale=(0.2, 0.18, 0.2), segments=12),
    shape("CoreCapBottom", "Cylinder", "#7b879c", position=(0, -0.36, 0), scale=(0.26, 0.1, 0.26), segments=12),
    shape("Antenna", "Cylinder", "#dfe6f2", position=(0, 0.58, 0), scale=(0.025, 0.22, 0.025), segments=6),
    shape("Beacon", "Sphere", "#ff5a5a", emission=0.8, position=(0, 0.7, 0), scale=(0.06, 0.06, 0.06)),
    shape("PanelMast", "Box", "#8d99ad", position=(0, 0.12, 0), scale=(1.02, 0.03, 0.03)),
    shape("PanelLeft", "RoundedBox", "#2f5fa8", position=(-0.4, 0.12, 0), scale=(0.26, 0.02, 0.2), roundness=0.05),
    shape("PanelRight", "RoundedBox", "#2f5fa8", position=(0.4, 0.12, 0), scale=(0.26, 0.02, 0.2), roundness=0.05),
]
ring = obj("Ring", [motion(spin=[0, 10, 0])], [
    shape("Habitat", "Torus", "#d7deea", position=(0, -0.12, 0), scale=(0.95, 0.14, 0.95), innerRadius=0.8, segments=40),
    *[shape(f"Spoke{i}", "Box", "#aab5c8", position=(0.21 * math.cos(a), -0.12, 0.21 * math.sin(a)),
            rotation=(0, -math.degrees(a), 0), scale=(0.42, 0.035, 0.035))
      for i, a in enumerate([k * math.pi / 2 for k in range(4)])],
    *[shape(f"Window{i}", "Box", "#8fe3ff", emission=0.7, position=(0.475 * math.cos(a), -0.12, 0.475 * math.sin(a)),
            rotation=(0, -math.degrees(a), 0), scale=(0.02, 0.05, 0.08))
      for i, a in enumerate([k * math.pi / 6 + 0.26 for k in range(12)])],
])
pegasus_globe = obj("Globe", None, station_parts + [ring], rotation=[-28, 0, -14])
peg_pos = unproject(1115, 245, 0.4)
pegasus = obj("Pegasus", None, [pegasus_globe, halo()], position=peg_pos, scale=[1.9] * 3)
positions["Pegasus"] = peg_pos
bodies.append(pegasus)

# Proxima b: violet, banded, with thin rings
prox_rings = obj("Rings", None, [
    shape("RingInner", "Torus", "#b9a4f0b0", scale=(1.55, 0.012, 1.55), innerRadius=0.82, segments=48),
    shape("RingOuter", "Torus", "#8c74d6a0", scale=(1.95, 0.012, 1.95), innerRadius=0.86, segments=48),
], rotation=[0, 0, 0])
proxima, positions["Proxima"] = body("Proxima", (300, 500), 0.68, [
    shape("Surface", "Sphere", "#8a5fd6"),
    band("Band0", 0.1, 0.09, "#6a44b5"),
    band("Band1", -0.35, 0.08, "#b596f2"),
    band("Band2", 0.5, 0.06, "#5b3a9c"),
    prox_rings,
], tilt=(14, 0, 22), spin=10)
bodies.append(proxima)

# Earth: blue and green under clouds, with its Moon
moon_orbit = obj("MoonOrbit", [motion(spin=[0, 16, 0])], [
    shape("Moon", "Sphere", "#c3c5cc", position=(0.95, 0.1, 0), scale=(0.27, 0.27, 0.27)),
    shape("Crater", "Sphere", "#9a9ca6", position=(0.9, 0.17, -0.1), scale=(0.09, 0.03, 0.09), rotation=euler_up_to([-0.4, 0.6, -0.7])),
], rotation=[0, 0, 6])
earth, positions["Earth"] = body("Earth", (900, 505), 0.72, [
    shape("Surface", "Sphere", "#2f6fd6"),
    *patches("Land", "#4f9a4a", 9, 0.36, 31, flat=0.12, lift=0.476, stretch=1.3),
    *patches("Desert", "#b99a5c", 2, 0.22, 32, lat=(-0.3, 0.3), flat=0.15, lift=0.481),
    shape("Ice", "Sphere", "#f2f6fb", position=(0, 0.45, 0), scale=(0.36, 0.12, 0.36)),
    obj("Clouds", [motion(spin=[0, 6, 0])], patches("Cloud", "#ffffffb8", 8, 0.11, 33, flat=0.3, lift=0.487, stretch=2.0)),
], tilt=(0, 0, 23), spin=12, extra=[moon_orbit])
bodies.append(earth)

def glow_discs(count=14, inner=1.04, outer=2.4):
    discs = []
    for i in range(count):
        f = i / (count - 1)
        size = inner + (outer - inner) * f ** 1.3
        alpha = int(round(0x46 * (1 - f) ** 1.6 + 4))
        g = int(round(0xf0 - 0x70 * f))
        b = int(round(0xb0 - 0x80 * f))
        discs.append(shape(f"Glow{i}", "Cylinder", f"#ff{g:02x}{b:02x}{alpha:02x}", position=mul(fwd, 0.01 * (i + 1)),
                           rotation=(90 + PITCH, 0, 0), scale=(size, 0.002, size), segments=40, emission=1.0))
    return discs

# The star, in the upper left, and the light it gives
star_pos = unproject(125, 170, 0.0)
star = obj("Star", None, [
    shape("Core", "Sphere", "#fffbea", emission=1.0),
    # the glow: flat discs facing the camera behind the core, each larger
    # one fainter and farther back, so the light fades out smoothly
    *glow_discs(),
], position=star_pos, scale=[3.2] * 3)

# Orbits: dashed rings round the star through each destination
orbits = []
for name, p in positions.items():
    rr = math.hypot(p[0] - star_pos[0], p[2] - star_pos[2])
    n = max(24, int(2 * math.pi * rr / 1.3))
    dashes = []
    a0 = math.atan2(p[2] - star_pos[2], p[0] - star_pos[0])
    for i in range(n):
        a = a0 + (i + 0.5) * 2 * math.pi / n
        q = [star_pos[0] + rr * math.cos(a), p[1] - 0.02, star_pos[2] + rr * math.sin(a)]
        sx, sy, z = project(q)
        if not (-60 < sx < W + 60 and -60 < sy < H + 60) or z <= 0.5:
            continue  # off the screen at the framing the map is made for
        dashes.append(obj(f"Dash{i}", [mesh("Box", "#6f8fc890", emission=0.6)], position=q,
                          rotation=[0, -math.degrees(a), 0], scale=[0.045, 0.02, 2 * math.pi * rr / n * 0.55]))
    orbits.append(obj(name, None, dashes))

# The player's ship, bobbing between the rows
ship_pos = unproject(600, 455, 0.6)
ship = obj("Ship", [motion(amp=0.12, speed=1.7)], [
    obj("Model", None, [
        shape("Hull", "Capsule", "#cfd7e4", rotation=(0, 0, 90), scale=(0.26, 0.36, 0.26)),
        shape("Nose", "Cone", "#e4e9f2", position=(0.46, 0, 0), rotation=(0, 0, -90), scale=(0.22, 0.22, 0.22), segments=16),
        shape("Cockpit", "Sphere", "#4fd6ff", position=(0.18, 0.1, 0), scale=(0.2, 0.12, 0.14)),
        shape("WingLeft", "RoundedBox", "#8f9bb3", position=(-0.1, -0.02, 0.28), rotation=(0, 20, 0), scale=(0.34, 0.035, 0.36), roundness=0.2),
        shape("WingRight", "RoundedBox", "#8f9bb3", position=(-0.1, -0.02, -0.28), rotation=(0, -20, 0), scale=(0.34, 0.035, 0.36), roundness=0.2),
        shape("Fin", "RoundedBox", "#8f9bb3", position=(-0.24, 0.14, 0), scale=(0.22, 0.18, 0.03), taper=0.4, roundness=0.2),
        shape("StripeLeft", "Box", "#4fd6ff", position=(-0.08, 0.0, 0.36), rotation=(0, 20, 0), scale=(0.22, 0.04, 0.04)),
        shape("StripeRight", "Box", "#4fd6ff", position=(-0.08, 0.0, -0.36), rotation=(0, -20, 0), scale=(0.22, 0.04, 0.04)),
        shape("Engine", "Cylinder", "#6f7a8f", position=(-0.42, 0, 0), rotation=(0, 0, 90), scale=(0.2, 0.14, 0.2), segments=12),
        shape("Exhaust", "Sphere", "#8ff0ffd0", emission=1.0, position=(-0.52, 0, 0), scale=(0.16, 0.16, 0.16)),
        shape("Trail", "Cone", "#4fd6ff50", emission=1.0, position=(-0.74, 0, 0), rotation=(0, 0, 90), scale=(0.14, 0.38, 0.14), segments=12),
    ], rotation=[0, -28, 0]),
], position=ship_pos, scale=[1.3] * 3)

# The sky: small stars far behind
sky = []
r = random.Random(5)
for i in range(170):
    sx, sy = r.uniform(-20, W + 20), r.uniform(-20, H + 20)
    depth = r.uniform(70, 95)
    q = unproject_depth(sx, sy, depth)
    s = r.uniform(0.14, 0.34) * (1.6 if r.random() < 0.08 else 1.0)
    col = r.choice(["#ffffff", "#ffffff", "#dfe8ff", "#c9d8ff", "#fff1d0", "#ffe2b8"])
    sky.append(obj(f"Star{i}", [mesh("Box", col, emission=1.0)], position=q, scale=[s, s, s],
                   rotation=[r.uniform(0, 90), r.uniform(0, 90), r.uniform(0, 90)]))
focus = unproject(640, 380, 0.0)
light = sub(star_pos, focus)
light = [light[0], 0.0, light[2]]
l = math.sqrt(dot(light, light)); light = [c / l for c in light]
# from the star's side, raised and brought a little towards the viewer so the
# faces the camera sees are lit
light = [light[0], 0.75, -0.45]
l = math.sqrt(dot(light, light)); light = [round(c / l, 4) for c in light]

camera = obj("Camera", [{"type": "Camera", "isMain": False, "drawPriority": 10, "cullingMask": 1 << LAYER,
                         "fieldOfView": FOV, "nearClipPlane": 0.3, "farClipPlane": 200,
                         "skybox": {"asset": "Prefabs/Materials/Sky_Map"}, "lightDirection": light}],
             position=CAM_POS, rotation=[PITCH, 0, 0])

root = {"name": "GalaxyMapScene", "layer": LAYER, "position": ROOT,
        "children": [camera, star, obj("Orbits", None, orbits), obj("Bodies", None, bodies), ship, obj("Sky", None, sky)]}
# everything sits under the root's offset: positions above are local to it
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Prefabs", "GalaxyMap", "GalaxyMapScene.json")
with open(out, "w") as f:
    json.dump(root, f, indent=1)
    f.write("\n")
for k, p in positions.items():
    print(k, r3(p), [round(v) for v in project(p)])
print("star", r3(star_pos), "ship", r3(ship_pos), "light", light)
