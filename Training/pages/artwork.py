"""Things that are not text: photographs, screens, drawings and pen strokes, as arrays."""

import cv2
import numpy as np


def clouds(chance, shape, grain):
    """Smooth noise of about 0 to 1 whose features are `grain` pixels across."""
    height, width = shape[:2]
    coarse = chance.arrays.random((int(height / grain) + 2, int(width / grain) + 2), np.float32)
    return cv2.resize(coarse, (width, height), interpolation=cv2.INTER_CUBIC)


def photograph(chance, height, width):
    """Shaded, overlapping shapes of all sizes with some grain: the statistics of a photograph, in RGB."""
    shrink = chance.choice((1, 2, 2, 3))
    shape = (height // shrink + 1, width // shrink + 1)
    extent = max(shape)
    picture = np.full((*shape, 3), chance.randint(30, 220), np.uint8)
    radii = sorted((chance.log_uniform(0.008, 0.4) * extent for _ in range(chance.randint(10, 150))), reverse=True)
    for radius in radii:
        centre = np.array((chance.randrange(shape[1]), chance.randrange(shape[0])))
        colour = np.clip(chance.randint(0, 255) + chance.arrays.normal(0, 30, 3), 0, 255).tolist()
        if chance.happens(0.5):
            axes = (int(radius), int(radius * chance.log_uniform(0.05, 1)))
            cv2.ellipse(picture, centre.tolist(), axes, chance.uniform(0, 180), 0, 360, colour, -1)
        else:
            cv2.fillPoly(
                picture, [np.int32(centre + chance.arrays.normal(0, radius, (chance.randint(3, 6), 2)))], colour
            )
    shading = sum(
        (clouds(chance, shape, max(1.5, extent / 3**octave)) - 0.5) * chance.uniform(0, 130 / octave)
        for octave in range(1, 6)
    )
    picture = cv2.GaussianBlur(picture, (0, 0), chance.log_uniform(0.4, 2.5))
    picture = cv2.add(picture, cv2.merge([shading] * 3), dtype=cv2.CV_8U)
    return cv2.resize(picture, (width, height))


def halftone(chance, gray, resolution):
    """The ink coverage of a gray picture printed through a screen or dithered."""
    if chance.happens(0.2):
        return (chance.arrays.integers(0, 255, gray.shape, np.uint8) >= gray) * np.uint8(255)
    frequency = 2 * np.pi / max(2.7, resolution / chance.log_uniform(25, 130))
    angle = np.radians(chance.choice((0, 0, 45, 45, 15, 75)))
    cos, sin = np.float32(frequency * np.cos(angle)), np.float32(frequency * np.sin(angle))
    y, x = np.arange(gray.shape[0], dtype=np.float32)[:, None], np.arange(gray.shape[1], dtype=np.float32)
    screen = np.cos(x * cos + y * sin)
    screen = screen * 2 if chance.happens(0.08) else screen + np.cos(y * cos - x * sin)
    return (127.5 + 63 * screen > gray) * np.uint8(255)


def draw_curve(coverage, points, thickness):
    cv2.polylines(coverage, [np.int32(np.asarray(points) * 16)], False, 255, max(1, round(thickness)), cv2.LINE_AA, 4)


def _smooth_path(points, steps=10):
    """A smooth curve near the given points."""
    along = np.linspace(0, len(points) - 1, len(points) * steps)
    path = np.stack([np.interp(along, range(len(points)), axis) for axis in np.transpose(points)], axis=1)
    return cv2.GaussianBlur(path, (1, 0), sigmaX=0, sigmaY=steps / 3.5, borderType=cv2.BORDER_REPLICATE)


def line_art(chance, height, width, pen):
    """The coverage of a drawing: outlines, hatching, curves and filled shapes."""
    coverage = np.zeros((height, width), np.uint8)
    size = np.array((width, height))
    for _ in range(chance.randint(5, 35)):
        centre = chance.arrays.uniform(0.1, 0.9, 2) * size
        radius = chance.log_uniform(0.06, 0.4) * min(size)
        thickness = max(1, round(pen * chance.log_uniform(0.5, 2)))
        points = centre + chance.arrays.normal(0, radius, (chance.randint(3, 8), 2))
        shape = chance.weighted({"ellipse": 2, "curve": 4, "polygon": 3, "hatching": 1, "blot": 1})
        if shape == "ellipse":
            axes = (int(radius), int(radius * chance.uniform(0.2, 1)))
            cv2.ellipse(
                coverage, np.int32(centre).tolist(), axes, chance.uniform(0, 180), 0, 360, 255, thickness, cv2.LINE_AA
            )
        elif shape == "hatching":
            stroke, step = points[:2], chance.arrays.normal(0, 3 * pen, 2)
            for index in range(chance.randint(5, 25)):
                draw_curve(coverage, stroke + index * step, thickness / 2)
        elif shape == "blot":
            cv2.fillPoly(coverage, [np.int32(_smooth_path((points + centre) / 2))], 255)
        else:
            draw_curve(coverage, _smooth_path(points) if shape == "curve" else points, thickness)
    return coverage


def bar_chart(chance, height, width):
    coverage = np.zeros((height, width), np.uint8)
    pitch, tone = max(3, width // chance.randint(4, 24)), chance.randint(100, 255)
    bar = max(1, int(pitch * chance.uniform(0.4, 0.9)))
    for left in range(0, width - bar, pitch):
        coverage[int(height * chance.uniform(0, 0.9)) :, left : left + bar] = tone
    return coverage


def guilloche(chance, height, width, pen):
    """The coverage of the interwoven waves of security print."""
    coverage = np.zeros((height, width), np.uint8)
    x = np.linspace(0, width, 120)
    waves, amplitude, drift = chance.uniform(2, 9), chance.uniform(0.03, 0.2) * height, chance.uniform(0.1, 0.9)
    for index, y in enumerate(np.arange(-amplitude, height + amplitude, pen * chance.uniform(4, 10))):
        draw_curve(
            coverage, np.stack([x, y + amplitude * np.sin(2 * np.pi * waves * x / width + index * drift)], 1), pen
        )
    return coverage


def pen_word(chance, height, pen):
    """The coverage of a word of joined-up writing: loops and arches along a base line, slanted."""
    points, x = [], 0.0
    for _ in range(chance.randint(2, 9)):
        reach = chance.weighted({0.3: 6, 0.62: 2, -0.33: 1}) * chance.uniform(0.75, 1.1)
        loop = chance.uniform(-0.05, 0.2)
        points += [(x, chance.gauss(0, 0.03)), (x + 0.12 + loop, reach * 0.8), (x + 0.12 - loop, reach), (x + 0.14, 0)]
        x += chance.uniform(0.2, 0.4)
    path = _smooth_path(np.array(points), 6)
    path[:, 0] += path[:, 1] * chance.uniform(-0.1, 0.6) + 0.4
    coverage = np.zeros((height, int((x + 1) * height)), np.uint8)
    draw_curve(coverage, (path * (1, -1) + (0, 0.66)) * height, pen)
    return coverage


def signature(chance, height, width, pen):
    """The coverage of a signature: large initials, a hurried run of letters and a flourish."""
    coverage = np.zeros((height, width), np.uint8)
    initials = chance.arrays.uniform((0, 0), (0.35, 1), (chance.randint(4, 9), 2))
    count = chance.randint(6, 22)
    run = np.stack(
        [
            np.linspace(0.25, 0.9, count) + chance.arrays.normal(0, 0.035, count),
            0.55 + (-1) ** np.arange(count) * chance.arrays.exponential(0.17, count),
        ],
        axis=1,
    )
    flourish = chance.arrays.uniform(0, 1, (chance.randint(1, 4), 2))
    points = np.clip(np.concatenate([initials, run, flourish]), 0.02, 0.98)
    draw_curve(coverage, _smooth_path(points * (width, height)), pen)
    return coverage
