"""What printing, handling and scanning do to a page."""

import cv2
import numpy as np

from .artwork import clouds
from .labels import Colours, Kind
from .sheet import rotation, warp

_NOISE_TILE = 509


def add_streaks(sheet):
    """The lines that a dirty scanner glass or a worn drum draws through the whole page."""
    chance = sheet.chance
    vertical = chance.happens(0.75)
    along, across = (sheet.height, sheet.width) if vertical else (sheet.width, sheet.height)
    for _ in range(chance.randint(1, 4)):
        thickness = sheet.points(chance.log_uniform(0.4, 4))
        position = chance.randrange(max(1, across - thickness))
        strength = chance.uniform(0.35, 1.1) + (
            clouds(chance, (thickness, along), sheet.points(25)) - 0.5
        ) * chance.uniform(0, 0.7)
        coverage = np.uint8(np.clip(strength, 0, 1) * 255)
        if vertical:
            sheet.paint(np.ascontiguousarray(coverage.T), position, 0, sheet.dark_colour())
            sheet.label(Kind.STREAK, (position, 0, position + thickness, along), vertical=True)
        else:
            sheet.paint(coverage, 0, position, sheet.dark_colour())
            sheet.label(Kind.STREAK, (0, position, along, position + thickness))


def add_page_edges(sheet):
    """The ragged shadows along the sides of a scanned book: its gutter and the edges of the leaves below."""
    chance = sheet.chance
    for turns in chance.sample(range(4), chance.randint(1, 3)):
        along, across = (sheet.height, sheet.width) if turns % 2 else (sheet.width, sheet.height)
        depth = max(4, round(min(sheet.width, sheet.height) * chance.uniform(0.008, 0.035)))
        leaves = cv2.resize(clouds(chance, (depth, 12), sheet.points(chance.uniform(1.5, 6))), (along, depth))
        darkness = (
            leaves
            + 0.25 * clouds(chance, (depth, along), sheet.points(1))
            - np.linspace(chance.uniform(-0.5, 0.3), 0.5, depth)[:, None]
        )
        coverage = np.ascontiguousarray(np.rot90(np.uint8(np.clip(6 * (darkness - 0.4), 0, 1) * 255), turns))
        left, top = (across - depth) * (turns == 3), (across - depth) * (turns == 2)
        sheet.paint(coverage, left, top)
        sheet.label(Kind.PAGE_EDGE, (left, top, left + coverage.shape[1], top + coverage.shape[0]))


def add_specks(sheet):
    chance = sheet.chance
    square_inches = sheet.width * sheet.height / sheet.resolution**2
    largest = chance.uniform(0.4, 1.3) * sheet.resolution / 72
    for _ in range(int(square_inches * chance.log_uniform(1, 60))):
        axes = [int(chance.random() ** 2 * largest + 0.5) for _ in range(2)]
        centre = (chance.randrange(sheet.width), chance.randrange(sheet.height))
        cv2.ellipse(
            sheet.pixels, centre, axes, chance.uniform(0, 180), 0, 360, (chance.choice((0, 0, 60, 255)),) * 3, -1
        )


def _noise(chance, shape, deviation, grain):
    tile = cv2.GaussianBlur(chance.arrays.standard_normal((_NOISE_TILE, _NOISE_TILE), np.float32), (0, 0), grain)
    tile = np.int16(tile * (deviation / tile.std()))
    noise = np.tile(tile, (shape[0] // _NOISE_TILE + 1, shape[1] // _NOISE_TILE + 1))[: shape[0], : shape[1]]
    return cv2.merge([noise] * 3) if len(shape) == 3 else noise


def _age_paper(chance, pixels):
    """Faded ink, the back showing through, and uneven light."""
    height, width = pixels.shape[:2]
    if chance.happens(0.25):
        back = cv2.blur(cv2.flip(pixels, 1), (5, 5))
        pixels = cv2.subtract(pixels, cv2.convertScaleAbs(~back, alpha=chance.uniform(0.03, 0.13)))
    black = chance.triangular(0, 110, 10)
    pixels = cv2.convertScaleAbs(pixels, alpha=1 - black / 255, beta=black)
    light = chance.uniform(215, 265) - clouds(chance, (32, 32, 1), 12) * chance.triangular(0, 70, 0)
    if pixels.ndim == 3:
        light = light[..., None] * np.float32([1, chance.uniform(0.94, 1), chance.uniform(0.82, 1)])
    return cv2.multiply(pixels, cv2.resize(np.uint8(np.clip(light, 0, 255)), (width, height)), scale=1 / 255)


def scan(sheet, colours, wear):
    """The pixels and labels of the sheet as scanned. `wear` runs from 0, for a page that never was paper, to 1."""
    chance, labels = sheet.chance, sheet.labels
    pixels = sheet.pixels if colours is Colours.COLOUR else cv2.cvtColor(sheet.pixels, cv2.COLOR_RGB2GRAY)
    threshold = 127
    if wear > 0:
        if chance.happens(0.6):
            size = (sheet.width, sheet.height)
            matrix = rotation(size, size, chance.gauss(0, 1.3 * wear))
            pixels = warp(pixels, matrix, size, (chance.weighted({255: 9, 20: 1}),) * 3)
            labels = [label.transformed(matrix) for label in labels]
        pixels = cv2.GaussianBlur(pixels, (0, 0), 0.3 + wear * chance.uniform(0.2, 1.1) * sheet.resolution / 300)
        if colours is Colours.BLACK_AND_WHITE:
            # A low threshold breaks letters, and a high one makes them touch.
            threshold = 140 + wear * chance.uniform(-35, 55)
        else:
            pixels = _age_paper(chance, pixels)
        deviation = wear * chance.uniform(2, 24 if colours is Colours.BLACK_AND_WHITE else 10)
        pixels = cv2.add(pixels, _noise(chance, pixels.shape, deviation, chance.uniform(0.3, 1)), dtype=cv2.CV_8U)
    if colours is Colours.BLACK_AND_WHITE:
        pixels = cv2.threshold(pixels, threshold, 255, cv2.THRESH_BINARY)[1]
    elif wear > 0 and chance.happens(0.3):
        compressed = cv2.imencode(".jpg", pixels, (cv2.IMWRITE_JPEG_QUALITY, chance.randint(25, 85)))[1]
        pixels = cv2.imdecode(compressed, cv2.IMREAD_UNCHANGED)
    return pixels, labels
