"""The backbone and its seven heads: trained as one network, exported as eight."""

import cv2
import numpy as np
import torch
from torch import nn
from torch.nn import functional

from pages import Kind

from . import corpus, measures, targets
from .barcode_finder import (
    BARCODE_KINDS,
    LOOK_ALIKES,
    barcode_counts,
    barcode_losses,
    barcode_targets,
    look_alike_peaks,
)
from .export import ModelFile
from .layers import ChannelRange, DepthToSpace, Merge, Pyramid, Rescale, SpaceToDepth, convolution, logits
from .targets import binary_loss, weighted_mean
from .task import Task

_FUSED_LAYER = "ScaleFusion25dpi"
_FUSED_STRIDE = 8
_FUSED_CHANNELS = 480

# The widths of the features at each stride. Packed into cells of stride 8 they make exactly the 480 channels.
_WIDTHS = {2: 16, 4: 48, 8: 32}

# Each head's name, the stride of the features that it reads, and its channels.
_HEADS = (
    ("MultiClassObjects", 2, 4),
    ("ObjectProperties", 4, 4),
    ("IndependentObjects", 4, 2),
    ("Links", 4, 8),
    ("TextLines", 4, 9),
    ("Separators", 4, 1),
    ("Barcodes", 8, 8),
)

_PRINTED, _HANDWRITTEN, _CHECKMARK = 1, 2, 3
_CHECKMARK_KINDS = (Kind.SQUARE_CHECKMARK, Kind.ROUND_CHECKMARK)
_CLASSES = {Kind.WORD: _PRINTED, Kind.HANDWRITTEN_WORD: _HANDWRITTEN} | dict.fromkeys(_CHECKMARK_KINDS, _CHECKMARK)

# The module drops thinner components.
_LEAST_OBJECT_CELLS = 3
_LEAST_RULE_CELLS = 1.4
# The module needs 0.8 for a seed of text and 0.6 to grow it, so objects count for more than the background around them;
# but the background between two of them counts most, since one wrong cell there joins them.
_OBJECT_WEIGHT, _GAP_WEIGHT = 2.0, 3.0

# What makes the text channels fire where there is no text: the blend raises the module's thresholds for text there.
_INTERFERENCE_KINDS = (
    Kind.TEXTURE,
    Kind.PICTURE,
    *BARCODE_KINDS,
    Kind.RULE,
    Kind.DOTTED_RULE,
    Kind.SEAL,
    Kind.SIGNATURE,
    Kind.STREAK,
    Kind.PAGE_EDGE,
)
# Rules are thin: the cells beside them are where their seeds would lie.
_RULE_KINDS = (Kind.RULE, Kind.DOTTED_RULE)
# The module's thresholds for text: it seeds text at the low one and grows printed words at the other, and the blend moves
# both towards the high one.
_SEED_THRESHOLD, _PRINTED_GROWTH_THRESHOLD, _HIGH_TEXT_THRESHOLD = 0.8, 0.6, 0.9
# Around each printed word, by this share of its height, the blend stays low: a raised threshold there would cut words short,
# since the module grows a word over its cells of 0.6 and more, and only over those of 0.9 where the blend is 1.
_TEXT_MARGIN = 0.5
# A wrong blend costs most on and around text, where it loses words.
_TEXT_BLEND_WEIGHT, _INTERFERENCE_BLEND_WEIGHT, _PLAIN_BLEND_WEIGHT = 3.0, 1.0, 0.5


class BarcodeFeatures(nn.Module):
    """The features that only the barcodes head reads, from the two coarsest levels of the pyramid.

    The coarsest one sees far enough to tell the stems of large display type from bars.
    """

    def __init__(self):
        super().__init__()
        self.merge = Merge(96, 64, 48)
        self.context = convolution(48, _WIDTHS[8], dilation=2)

    def forward(self, coarsest, coarse):
        return self.context(self.merge(coarsest, coarse))


class Backbone(nn.Module):
    def __init__(self):
        super().__init__()
        self.rescale = Rescale(3, -1.0, 1.0)
        self.pyramid = Pyramid(3, [(16, ()), (32, (1,)), (64, (1, 1)), (96, (1, 2, 1))], [64, _WIDTHS[4], _WIDTHS[2]])
        self.barcode_features = BarcodeFeatures()

    def forward(self, image):
        coarsest, coarse, middle, fine = self.pyramid(self.rescale(image))
        return {2: fine, 4: middle, 8: self.barcode_features(coarsest, coarse)}


class PackedBackbone(nn.Module):
    """The backbone as the module wants it, with one output."""

    def __init__(self, backbone):
        super().__init__()
        self.backbone = backbone
        self.pack_fine, self.pack_middle = SpaceToDepth(_FUSED_STRIDE // 2), SpaceToDepth(_FUSED_STRIDE // 4)

    def forward(self, image):
        features = self.backbone(image)
        return torch.cat([self.pack_fine(features[2]), self.pack_middle(features[4]), features[8]], 1)


def _unpacking(stride):
    """The layers that take the features of one stride out of the backbone's output."""
    counts = {each: width * (_FUSED_STRIDE // each) ** 2 for each, width in _WIDTHS.items()}
    layers = [ChannelRange(sum(count for each, count in counts.items() if each < stride), counts[stride])]
    return layers + [DepthToSpace(_FUSED_STRIDE // stride)] if stride < _FUSED_STRIDE else layers


class SplitLogits(nn.Module):
    """An output layer of which the last channels are made anew and trained, and the others keep their weights.

    It is exported as the one layer that it computes.
    """

    def __init__(self, layer, anew, bias):
        super().__init__()
        kept = layer.out_channels - anew
        self.kept = logits(layer.in_channels, kept, layer.kernel_size[0])
        self.kept.weight.data.copy_(layer.weight.data[:kept])
        self.kept.bias.data.copy_(layer.bias.data[:kept])
        self.kept.requires_grad_(False)
        self.anew = logits(layer.in_channels, anew, layer.kernel_size[0], bias)

    def forward(self, features):
        return torch.cat([self.kept(features), self.anew(features)], 1)

    def joined(self):
        """The one layer, held channels-last as an imported network holds it, so that the reference of its file is made by
        the same module whether the file is exported after training or from imported files.
        """
        layer = logits(self.kept.in_channels, self.kept.out_channels + self.anew.out_channels, self.kept.kernel_size[0])
        layer.weight.data.copy_(torch.cat([self.kept.weight.data, self.anew.weight.data]))
        layer.bias.data.copy_(torch.cat([self.kept.bias.data, self.anew.bias.data]))
        return layer.to(memory_format=torch.channels_last)


def _head(stride, channels):
    layer = logits(_WIDTHS[stride], channels, bias=-3.0 if channels <= 2 else 0.0)
    return nn.Sequential(layer, nn.Upsample(scale_factor=2, mode="bilinear")) if stride == _FUSED_STRIDE else layer


class Network(nn.Module):
    def __init__(self):
        super().__init__()
        self.backbone = Backbone()
        self.heads = nn.ModuleList(_head(stride, channels) for _, stride, channels in _HEADS)

    def forward(self, image):
        features = self.backbone(image)
        return [head(features[stride]) for head, (_, stride, _) in zip(self.heads, _HEADS)]


def _object_targets(picture):
    objects = picture.labels.of(*_CLASSES)
    fine = targets.instances(objects, targets.grid_shape(picture, 2), 2, _LEAST_OBJECT_CELLS)
    # Where two objects touch, the earlier one gives way to a cell of background.
    fine[(targets.neighbours(fine, targets.LINK_DIRECTIONS) > fine).any(axis=0)] = 0
    classes = np.int64([_CLASSES[kind] for kind in objects.kinds])
    gaps = targets.between_instances(fine, 2)
    linked, links_matter = targets.links(fine, 2)
    coarse = np.maximum.reduce([fine[::2, ::2], fine[::2, 1::2], fine[1::2, ::2], fine[1::2, 1::2]])
    return {
        "class": targets.per_cell(classes, fine),
        "class weight": np.where(fine > 0, _OBJECT_WEIGHT, np.where(gaps, _GAP_WEIGHT, 1)).astype(np.float32),
        "links": linked,
        "links matter": links_matter,
        "text": targets.per_cell(classes != _CHECKMARK, coarse)[None],
        "checkmark": targets.per_cell(classes == _CHECKMARK, coarse)[None],
        "square": targets.per_cell(objects.kinds == int(Kind.SQUARE_CHECKMARK), coarse)[None],
        "inverted": targets.per_cell(objects.inverted, coarse)[None],
        "direction": targets.per_cell(np.abs(objects.axes()[0][:, 0]), coarse).transpose(2, 0, 1),
    }


def _blend_targets(picture):
    """Where a seed of the text channels would be false, the blend between the module's low and high thresholds is 1.

    It is 0 on and around printed words, on handwritten ones, which are text too, and on the plain page.
    """
    shape = targets.grid_shape(picture, 4)
    labels = picture.labels
    interference = targets.mask(labels.of(*(set(_INTERFERENCE_KINDS) - set(_RULE_KINDS))), shape, 4) > 0
    rules = targets.mask(labels.of(*_RULE_KINDS), shape, 4, _LEAST_RULE_CELLS)
    interference |= cv2.dilate(rules, np.ones((3, 3), np.uint8)) > 0
    text = targets.mask(labels.of(Kind.WORD), shape, 4, growth=_TEXT_MARGIN) > 0
    text |= targets.mask(labels.of(Kind.HANDWRITTEN_WORD), shape, 4) > 0
    blend = interference & ~text
    weight = np.where(text, _TEXT_BLEND_WEIGHT, np.where(blend, _INTERFERENCE_BLEND_WEIGHT, _PLAIN_BLEND_WEIGHT))
    return {"blend": blend[None], "blend weight": weight[None].astype(np.float32)}


def _line_targets(picture):
    shape = targets.grid_shape(picture, 4)
    lines = targets.instances(picture.labels.of(Kind.LINE, Kind.HANDWRITTEN_LINE), shape, 4)
    linked, links_matter = targets.links(lines, 1)
    return {
        "line": lines[None] > 0,
        "line links": linked,
        "line links matter": links_matter,
        "rule": targets.mask(picture.labels.of(Kind.RULE), shape, 4, _LEAST_RULE_CELLS)[None],
        "signature": targets.mask(picture.labels.of(Kind.SIGNATURE), shape, 4)[None],
    }


def _seed_counts(probabilities, blend, picture):
    """How many of the cells that the module would take as seeds of text, or grow text over, the blend keeps.

    Counted apart for the cells on text and off it, against what the low threshold alone keeps.
    """
    words = picture.labels.of(Kind.WORD, Kind.HANDWRITTEN_WORD)
    on_text = targets.mask(words, targets.grid_shape(picture, 2), 2, _LEAST_OBJECT_CELLS) > 0
    # Each cell of the blend's grid spans two of the classes' grid both ways.
    blend = blend.numpy().repeat(2, axis=0).repeat(2, axis=1)[: on_text.shape[0], : on_text.shape[1]]
    counts = {}
    for name, score, low in (
        ("seeds", probabilities[_PRINTED] + probabilities[_HANDWRITTEN], _SEED_THRESHOLD),
        ("growth", probabilities[_PRINTED], _PRINTED_GROWTH_THRESHOLD),
    ):
        score = score.numpy()
        low_only, blended = score > low, score > (1 - blend) * low + blend * _HIGH_TEXT_THRESHOLD
        for place, where in (("off text", ~on_text), ("on text", on_text)):
            counts[f"{name} {place}, kept"] = np.array([(blended & where).sum(), (low_only & where).sum()])
    return counts


def _blend_loss(independent, wanted):
    return 1.5 * binary_loss(independent[:, 1:], wanted["blend"], wanted["blend weight"])


def _link_loss(output, linked, matter):
    """Broken links are few, and they are the ones that tell anything."""
    return binary_loss(output, linked, matter * (3 - 2 * linked.float()))


def _properties_loss(output, wanted):
    direction = functional.smooth_l1_loss(output[:, 1:3], wanted["direction"], reduction="none", beta=0.1)
    return (
        0.05 * binary_loss(output[:, :1], wanted["square"], wanted["checkmark"])
        + weighted_mean(direction, wanted["text"] + 0.01) * 0.7
        + 0.2 * binary_loss(output[:, 3:], wanted["inverted"], wanted["text"])
    )


_BARCODES_HEAD = [name for name, _, _ in _HEADS].index("Barcodes")
_INDEPENDENT_HEAD = [name for name, _, _ in _HEADS].index("IndependentObjects")
# The module grows the finder's outlines by 3/17 of their shorter side and the head's not at all. The head learns the grown
# outline, so that both give one outline for a code and the second is dropped as a duplicate. The joint stage, whose
# barcodes head is thrown away, learns the tight mask that the finder learns.
_HEAD_OUTLINE_GROWTH = 3 / 17


class Detector(Task):
    """Trained as one network, then the barcodes head and its features alone, on pages rich in codes and look-alikes, then
    the blend between the module's thresholds for text alone, with all else frozen.

    The blend comes last and alone so that every other output stays what the stages before gave.
    """

    name = "detector"
    channels = 3
    stages = (("barcodes", 8000), ("blend", 12000))
    steps = 16000

    @property
    def corpora(self):
        return (corpus.DOCUMENTS, corpus.BARCODE_DOCUMENTS) if self.refining == "barcodes" else (corpus.DOCUMENTS,)

    def build(self):
        return Network()

    def refine(self, network, stage):
        if stage == "blend":
            network.heads[_INDEPENDENT_HEAD] = SplitLogits(network.heads[_INDEPENDENT_HEAD], 1, -3.0)
            return [network.heads[_INDEPENDENT_HEAD].anew]
        network.backbone.barcode_features = BarcodeFeatures()
        network.heads[_BARCODES_HEAD] = _head(8, 8)
        return [network.backbone.barcode_features, network.heads[_BARCODES_HEAD]]

    def focus(self, chance):
        if self.refining == "barcodes":
            return chance.weighted({BARCODE_KINDS: 3.5, (Kind.HEADLINE,): 2, LOOK_ALIKES: 3, (): 2.5})
        return chance.weighted(
            {
                (): 3,
                (Kind.WORD,): 5,
                (Kind.LINE,): 3,
                _CHECKMARK_KINDS: 1.5,
                (Kind.RULE, Kind.DOTTED_RULE): 1.5,
                (Kind.HANDWRITTEN_WORD,): 0.7,
                (Kind.SIGNATURE,): 0.7,
                BARCODE_KINDS: 0.8,
                (Kind.ANCHOR,): 0.3,
                (Kind.PICTURE, Kind.TEXTURE, Kind.INVERTED_ZONE, Kind.HEADLINE, Kind.PAGE_EDGE): 2,
            }
        )

    def targets(self, picture):
        if self.refining == "barcodes":
            return barcode_targets(picture, _HEAD_OUTLINE_GROWTH)
        if self.refining == "blend":
            return _blend_targets(picture)
        return _object_targets(picture) | _line_targets(picture) | barcode_targets(picture)

    def losses(self, output, wanted):
        objects, properties, independent, links, lines, separators, barcodes = output
        if self.refining == "blend":
            return {"blend": _blend_loss(independent, wanted)}
        barcode_mask, barcode_classes, barcode_peaks = barcode_losses(barcodes, wanted)
        if self.refining == "barcodes":
            # A mask that reaches into the white around codes fires more readily on halftones.
            return {"barcodes": barcode_mask + 0.02 * barcode_classes, "barcode peaks": 0.5 * barcode_peaks}
        classes = functional.cross_entropy(objects, wanted["class"], reduction="none")
        # The blend stage makes the blend's weights anew, so what this stage would teach them is thrown away. Here they
        # hold the blend low, the loss that made the backbone and heads in Models: a blend target in this stage would
        # change every other file that the seeded run makes, and the features that the blend stage reads.
        independent_wanted = torch.cat([wanted["signature"], torch.zeros_like(wanted["signature"])], 1)
        return {
            "objects": 3 * (classes * wanted["class weight"]).mean(),
            "properties": _properties_loss(properties, wanted),
            "signatures": 3 * binary_loss(independent, independent_wanted),
            "links": 0.4 * _link_loss(links, wanted["links"], wanted["links matter"]),
            "lines": 0.4 * binary_loss(lines[:, 8:], wanted["line"])
            + 0.15 * _link_loss(lines[:, :8], wanted["line links"], wanted["line links matter"]),
            "rules": 4 * binary_loss(separators, wanted["rule"]),
            "barcodes": barcode_mask + 0.02 * barcode_classes,
        }

    def measure(self, output, picture):
        objects, properties, independent, _, lines, separators, barcodes = output
        probabilities = objects[0].softmax(dim=0)
        wanted = _object_targets(picture) | _line_targets(picture) | _blend_targets(picture) | barcode_targets(picture)

        def found(mask):
            return measures.component_rects(mask, 2, _LEAST_OBJECT_CELLS)

        text = wanted["text"][0]
        return _seed_counts(probabilities, independent[0, 1].sigmoid(), picture) | {
            "words": measures.rects(found(probabilities[_PRINTED] > 0.7), picture.labels.of(Kind.WORD).rects),
            "checkmarks": measures.rects(
                found(probabilities[_CHECKMARK] >= 0.5), picture.labels.of(*_CHECKMARK_KINDS).rects
            ),
            "barcodes": barcode_counts(barcodes, picture, _HEAD_OUTLINE_GROWTH),
            "look-alikes launching": look_alike_peaks(barcodes, picture),
            "handwriting, cells": measures.cells(probabilities[_HANDWRITTEN] > 0.5, wanted["class"] == _HANDWRITTEN),
            "signatures, cells": measures.cells(independent[0, 0].sigmoid() > 0.7, wanted["signature"][0]),
            "blend over 0.5, cells": measures.cells(independent[0, 1] > 0, wanted["blend"][0]),
            "lines, cells": measures.cells(lines[0, 8] > 0, wanted["line"][0]),
            "rules, cells": measures.cells(separators[0, 0].sigmoid() > 0.3, wanted["rule"][0]),
            "inverted text, cells": measures.cells(text & (properties[0, 3] > 0).numpy(), wanted["inverted"][0] & text),
            "vertical text, cells": measures.cells(
                text & (properties[0, 2] > properties[0, 1]).numpy(), wanted["direction"][1] > wanted["direction"][0]
            ),
        }

    def files(self, network):
        backbone = ModelFile(
            "ObjectsDetection.Backbone.dnn",
            PackedBackbone(network.backbone),
            3,
            "theImageInput",
            (_FUSED_LAYER,),
            planar_source=True,
        )
        return [backbone] + [
            ModelFile(
                f"ObjectsDetection.{name}Head.dnn",
                nn.Sequential(*_unpacking(stride), head.joined() if isinstance(head, SplitLogits) else head),
                _FUSED_CHANNELS,
                _FUSED_LAYER,
                planar_sinks=True,
            )
            for head, (name, stride, _) in zip(network.heads, _HEADS)
        ]
