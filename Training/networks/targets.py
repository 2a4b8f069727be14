"""Turns labels into the grids that networks are trained to give."""

import cv2
import numpy as np
import torch
from torch.nn import functional

_SUBPIXEL_BITS = 8
_CORNER_SIGNS = np.float32([(-1, -1), (1, -1), (1, 1), (-1, 1)])

# The order of the Links and TextLines heads, as (dx, dy). The opposite of direction d is 7 - d.
LINK_DIRECTIONS = ((-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1))


def grid_shape(picture, stride):
    return picture.pixels.shape[0] // stride, picture.pixels.shape[1] // stride


def instances(labels, shape, stride, least_cells=1.0, growth=0.0):
    """For each cell, 1 + the index of the label that covers its centre, or 0.

    A label spans `least_cells` both ways however small it is, and grows on each side by `growth` of its shorter side.
    """
    grid = np.zeros(shape, np.int32)
    if not len(labels):
        return grid
    directions, lengths = labels.axes()
    lengths = np.maximum((lengths + 2 * growth * lengths.min(axis=1, keepdims=True)) / stride, least_cells)
    # Polygons are drawn through the centres of their outermost cells.
    reach = directions * ((lengths - 1) / 2)[..., None]
    polygons = labels.centres[:, None] / stride - 0.5 + _CORNER_SIGNS @ reach
    for number, (polygon, is_round) in enumerate(zip(polygons, labels.round), 1):
        if is_round:
            cv2.circle(
                grid, np.int32(polygon.mean(axis=0).round()).tolist(), int(lengths[number - 1, 0] / 2), number, -1
            )
        else:
            cv2.fillConvexPoly(grid, np.int32(polygon * (1 << _SUBPIXEL_BITS)), number, shift=_SUBPIXEL_BITS)
    return grid


def mask(labels, shape, stride, least_cells=1.0, growth=0.0):
    return (instances(labels, shape, stride, least_cells, growth) > 0).astype(np.float32)


def per_cell(values, grid):
    """Spreads one value, or one vector, for each label over a grid of instances; 0 elsewhere."""
    values = np.asarray(values)
    return np.concatenate([np.zeros((1, *values.shape[1:]), values.dtype), values])[grid]


def neighbours(grid, directions):
    """For each direction, the grid of every cell's neighbour; 0 beyond the edge."""
    height, width = grid.shape[-2:]
    padded = np.zeros((*grid.shape[:-2], height + 2, width + 2), grid.dtype)
    padded[..., 1:-1, 1:-1] = grid
    return np.stack([padded[..., 1 + dy : 1 + dy + height, 1 + dx : 1 + dx + width] for dx, dy in directions])


def between_instances(grid, reach):
    """The cells within `reach` of two different instances."""
    kernel = np.ones((2 * reach + 1,) * 2, np.uint8)
    numbers = grid.astype(np.float32)
    highest, lowest = cv2.dilate(numbers, kernel), cv2.erode(np.where(grid > 0, numbers, np.float32(1e9)), kernel)
    return lowest < highest


def links(grid, block):
    """Which coarse cells, of `block` x `block` cells each, touch the same instance as their neighbours.

    The second result says which links matter: those whose cells both touch some instance. No other is ever read.
    """
    parts = np.stack([grid[y::block, x::block] for y in range(block) for x in range(block)])
    others = neighbours(parts, LINK_DIRECTIONS)
    linked = ((others[:, :, None] == parts) & (parts > 0)).any(axis=(1, 2))
    return linked, parts.any(axis=0) & others.any(axis=1)


def weighted_mean(losses, weights):
    weights = weights.expand_as(losses)
    return (losses * weights).sum() / weights.sum().clamp(min=50)


def binary_loss(logits, target, weights=None):
    losses = functional.binary_cross_entropy_with_logits(logits, target.float(), reduction="none")
    return losses.mean() if weights is None else weighted_mean(losses, weights.float())


def overlap_loss(logits, target):
    """One less the Dice coefficient of each channel: unlike cross entropy, it does not lose sight of a rare class."""
    probability, dims = torch.sigmoid(logits), (0, 2, 3)
    return (1 - (2 * (probability * target).sum(dims) + 20) / ((probability + target).sum(dims) + 20)).mean()
