"""The network that finds the text lines of identity cards as chains of linked segments."""

import numpy as np
from torch import nn
from torch.nn import functional

from pages import Kind

from . import corpus, targets
from .export import ModelFile
from .layers import Pyramid, Rescale, logits
from .targets import binary_loss, weighted_mean
from .task import Task

# The strides of the layers, and the heights of the lines, in pixels, that each answers for.
_LINE_HEIGHTS = {8: (0, 26), 16: (26, 52), 32: (52, 1000)}
# A line this near a limit may be found in either layer.
_HEIGHT_TOLERANCE = 1.2
# In strides. Neighbouring segments are linked only when they overlap.
_SEGMENT_LENGTH = 1.5
_LINK_DIRECTIONS = ((0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1))
_SCORE, _FLAGS, _LINKS, _BOX = slice(0, 1), slice(1, 3), slice(3, 11), slice(11, 15)


class Network(nn.Module):
    def __init__(self):
        super().__init__()
        self.rescale = Rescale(3, -1.0, 1.0)
        self.pyramid = Pyramid(3, [(16, ()), (32, ()), (48, (1,)), (64, (1,)), (64, (1,))], [48, 48])
        self.outputs = nn.ModuleList(logits(width, _BOX.stop) for width in (48, 48, 64))

    def forward(self, image):
        return [output(features) for output, features in zip(self.outputs, self.pyramid(self.rescale(image))[::-1])]


def _boxes(lines, grid, stride):
    """dx, dy, dw and dh of each cell's segment: the piece of its line around the cell."""
    directions, lengths = lines.axes()
    vertical = np.abs(directions[:, 0, 1]) > np.abs(directions[:, 0, 0])
    along, length, centre = (targets.per_cell(values, grid) for values in (directions[:, 0], lengths, lines.centres))
    anchors = (np.indices(grid.shape)[::-1].transpose(1, 2, 0) + 0.5) * stride
    position = ((anchors - centre) * along).sum(axis=2)
    start = np.maximum(position - _SEGMENT_LENGTH * stride / 2, -length[..., 0] / 2)
    end = np.minimum(position + _SEGMENT_LENGTH * stride / 2, length[..., 0] / 2)
    offsets = (centre + along * ((start + end) / 2)[..., None] - anchors) / stride
    is_vertical = targets.per_cell(vertical, grid)
    offsets = np.where(is_vertical[..., None], offsets[..., ::-1], offsets)
    sizes = np.log(np.maximum(np.stack([end - start, length[..., 1]], axis=2) / stride, 0.1))
    return np.concatenate([offsets, sizes], axis=2).transpose(2, 0, 1).astype(np.float32), is_vertical


def _layer_targets(picture, stride):
    lines, shape = picture.labels.of(Kind.LINE), targets.grid_shape(picture, stride)
    heights, (lowest, highest) = lines.axes()[1][:, 1], _LINE_HEIGHTS[stride]
    lines = lines.where((heights >= lowest / _HEIGHT_TOLERANCE) & (heights < highest * _HEIGHT_TOLERANCE))
    heights = lines.axes()[1][:, 1]
    covered = targets.instances(lines, shape, stride)
    core = targets.instances(lines, shape, stride, growth=-0.12)
    grid = np.where(core > 0, core, covered)
    is_segment = targets.per_cell((heights >= lowest) & (heights < highest), core)
    boxes, vertical = _boxes(lines, grid, stride)
    return {
        "segment": is_segment[None],
        "certain": (is_segment | (grid == 0))[None],
        "on line": grid[None] > 0,
        "flags": np.stack([vertical, targets.per_cell(lines.inverted, grid)]),
        "links": targets.neighbours(grid, _LINK_DIRECTIONS) == grid,
        "box": boxes,
    }


class SegLinks(Task):
    name = "segments"
    corpora = (corpus.PAPERS, corpus.DOCUMENTS)
    channels = 3
    steps = 12000

    def build(self):
        return Network()

    def focus(self, chance):
        return chance.weighted({(Kind.CARD,): 4, (Kind.LINE,): 4, (): 1})

    def targets(self, picture):
        return {
            (name, stride): target
            for stride in _LINE_HEIGHTS
            for name, target in _layer_targets(picture, stride).items()
        }

    def losses(self, output, wanted):
        losses = dict.fromkeys(("score", "flags", "links", "box"), 0)
        for layer, stride, share in zip(output, _LINE_HEIGHTS, (1, 0.4, 0.1)):
            on_line = wanted["on line", stride].float()
            box = functional.smooth_l1_loss(layer[:, _BOX], wanted["box", stride], reduction="none", beta=0.1)
            losses["score"] += (
                2 * share * binary_loss(layer[:, _SCORE], wanted["segment", stride], wanted["certain", stride])
            )
            losses["flags"] += 0.3 * share * binary_loss(layer[:, _FLAGS], wanted["flags", stride], on_line)
            losses["links"] += 0.3 * share * binary_loss(layer[:, _LINKS], wanted["links", stride], on_line)
            losses["box"] += 2 * share * weighted_mean(box, on_line)
        return losses

    def measure(self, output, picture):
        counts = {}
        for layer, stride in zip(output, _LINE_HEIGHTS):
            wanted = _layer_targets(picture, stride)
            found = (layer[0, _SCORE] > 0).numpy() & wanted["certain"]
            # The module links two segments when they share 7/10 of their height.
            error = np.abs(layer[0, _BOX].numpy() - wanted["box"])
            fits = (error[1] < 0.15 * np.exp(wanted["box"][3])) & (error[3] < 0.25)
            counts[f"segments of stride {stride}"] = np.array(
                [(found & fits & wanted["segment"]).sum(), found.sum(), wanted["segment"].sum()]
            )
        return counts

    def files(self, network):
        return [
            ModelFile(
                "SegLinks.IdCards.TextDetector.dnn",
                network,
                3,
                sinks=tuple(f"Stride{stride}" for stride in _LINE_HEIGHTS),
            )
        ]
