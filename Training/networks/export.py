"""Writes a PyTorch module as a model file (Docs/ModelFiles.md)."""

import dataclasses
import operator
import struct

import torch
import torch.fx
from torch import nn

from .layers import ChannelRange, DepthToSpace, Rescale, SpaceToDepth

_VERSION = 1
_RELU = 0
_UPSAMPLING_KINDS = {"nearest": 0, "bilinear": 1}


@dataclasses.dataclass
class ModelFile:
    name: str
    module: nn.Module
    channels: int  # Of the source.
    source: str = "image"
    sinks: tuple = ("logits",)
    planar_source: bool = False
    planar_sinks: bool = False


def _ints(*values):
    return struct.pack(f"<{len(values)}i", *values)


def _string(text):
    return _ints(len(text)) + text.encode("ascii")


def _floats(tensor):
    return tensor.detach().contiguous().numpy().astype("<f4").tobytes()


def _layer(kind, name, inputs, parameters=b""):
    return _string(kind) + _string(name) + _ints(len(inputs)) + b"".join(map(_string, inputs)) + parameters


def _describe(module):
    """The type and the parameters of the layer that does what the module does."""
    match module:
        case nn.Conv2d():
            bias = torch.zeros(module.out_channels) if module.bias is None else module.bias
            sizes = _ints(module.in_channels, module.out_channels, module.groups, *module.kernel_size, *module.stride,
                          *module.padding, *module.dilation)
            return "Convolution", sizes + _floats(module.weight.permute(0, 2, 3, 1)) + _floats(bias)
        case nn.BatchNorm2d():
            scales = module.weight / torch.sqrt(module.running_var + module.eps)
            return "BatchNormalization", _ints(len(scales)) + _floats(scales) + _floats(module.bias - module.running_mean * scales)
        case Rescale():
            terms = torch.tensor([module.scale, module.shift], dtype=torch.float32).repeat_interleave(module.channels)
            return "BatchNormalization", _ints(module.channels) + _floats(terms)
        case nn.ReLU():
            return "Activation", _ints(_RELU) + _floats(torch.zeros(1))
        case nn.Upsample():
            return "Upsampling", _ints(_UPSAMPLING_KINDS[module.mode], int(module.scale_factor))
        case SpaceToDepth() | DepthToSpace():
            return type(module).__name__, _ints(module.block)
        case ChannelRange():
            return "ChannelRange", _ints(module.first, module.count)
    raise ValueError(f"a model file has no layer for {module}")


class _Tracer(torch.fx.Tracer):
    def is_leaf_module(self, module, name):
        return isinstance(module, (Rescale, SpaceToDepth, DepthToSpace, ChannelRange)) or super().is_leaf_module(module, name)


def _source_layers(file, name):
    if not file.planar_source:
        return [_layer("Source", file.source, [])], file.source
    return [_layer("Source", file.source, []), _layer("FromPlanar", name, [file.source])], name


def _sink_layers(file, inputs):
    for sink, name in zip(file.sinks, inputs, strict=True):
        if file.planar_sinks:
            yield _layer("ToPlanar", f"{name}.planar", [name])
            name += ".planar"
        yield _layer("Sink", sink, [name])


def serialise(file):
    layers, names = [], {}
    for index, node in enumerate(_Tracer().trace(file.module.eval()).nodes):
        names[node] = name = f"{index}.{node.name}"
        inputs = [names[source] for source in node.all_input_nodes]
        if node.op == "placeholder":
            layers, names[node] = _source_layers(file, name)
        elif node.op == "output":
            layers += _sink_layers(file, inputs)
        elif node.op == "call_module":
            kind, parameters = _describe(file.module.get_submodule(node.target))
            layers.append(_layer(kind, name, inputs, parameters))
        else:
            layers.append(_layer({operator.add: "Sum", torch.cat: "Concatenation"}[node.target], name, inputs))
    return b"MDNN" + _ints(_VERSION, len(layers)) + b"".join(layers)
