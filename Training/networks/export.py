"""Writes a PyTorch module as a model file (Docs/ModelFiles.md)."""

import dataclasses
import math
import operator
import struct

import torch
import torch.fx
from torch import nn

from .layers import ChannelRange, DepthToSpace, Rescale, SpaceToDepth

_VERSION = 1
_RELU = 0
_MAXIMUM = 0
_REFERENCE_VALUES = 29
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
            sizes = _ints(
                module.in_channels,
                module.out_channels,
                module.groups,
                *module.kernel_size,
                *module.stride,
                *module.padding,
                *module.dilation,
            )
            return "Convolution", sizes + _floats(module.weight.permute(0, 2, 3, 1)) + _floats(bias)
        case nn.BatchNorm2d():
            scales = module.weight / torch.sqrt(module.running_var + module.eps)
            return "BatchNormalization", _ints(len(scales)) + _floats(scales) + _floats(
                module.bias - module.running_mean * scales
            )
        case Rescale():
            terms = torch.tensor([module.scale, module.shift], dtype=torch.float32).repeat_interleave(module.channels)
            return "BatchNormalization", _ints(module.channels) + _floats(terms)
        case nn.ReLU():
            return "Activation", _ints(_RELU) + _floats(torch.zeros(1))
        case nn.MaxPool2d(kernel_size=int(size), stride=int(stride), padding=0):
            return "Pooling", _ints(_MAXIMUM, size, size, stride, stride)
        case nn.Upsample():
            return "Upsampling", _ints(_UPSAMPLING_KINDS[module.mode], int(module.scale_factor))
        case SpaceToDepth() | DepthToSpace():
            return type(module).__name__, _ints(module.block)
        case ChannelRange():
            return "ChannelRange", _ints(module.first, module.count)
    raise ValueError(f"a model file has no layer for {module}")


class _Tracer(torch.fx.Tracer):
    def is_leaf_module(self, module, name):
        return isinstance(module, (Rescale, SpaceToDepth, DepthToSpace, ChannelRange)) or super().is_leaf_module(
            module, name
        )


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


@torch.no_grad()
def reference_output(file):
    """What PyTorch makes of a fixed input, for the test that runs the exported file on the same one.

    A line for the source and for each sink: the name, the channels, rows and columns, and the layout. The source's
    value number i, in the order of memory, is (i * i mod 251) / 250. A sink's line goes on with evenly spaced values.
    """
    shape = (file.channels, 64, 96) if file.channels <= 3 else (file.channels, 4, 6)
    source = torch.arange(math.prod(shape)) ** 2 % 251 / 250
    source = source.view(shape) if file.planar_source else source.view(*shape[1:], -1).permute(2, 0, 1)
    outputs = file.module.eval()(source[None])

    def heading(name, tensor, planar):
        return [name, *map(str, tensor.shape), "planar" if planar else "channel-last"]

    lines = [heading(file.source, source, file.planar_source)]
    for name, (output,) in zip(file.sinks, outputs if isinstance(outputs, list) else [outputs]):
        values = (output if file.planar_sinks else output.permute(1, 2, 0)).flatten()
        samples = values[torch.arange(_REFERENCE_VALUES) * len(values) // _REFERENCE_VALUES]
        lines.append(heading(name, output, file.planar_sinks) + [f"{value:.5f}" for value in samples.tolist()])
    return "".join(" ".join(line) + "\n" for line in lines)


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def ints(self, count):
        values = struct.unpack_from(f"<{count}i", self.data, self.at)
        self.at += 4 * count
        return values

    def string(self):
        (length,) = self.ints(1)
        self.at += length
        return self.data[self.at - length : self.at].decode("ascii")

    def floats(self, *shape):
        tensor = torch.frombuffer(bytearray(self.data[self.at : self.at + 4 * math.prod(shape)]), dtype=torch.float32)
        self.at += 4 * math.prod(shape)
        return tensor.view(shape)


# The four-byte words of the parameters of the layers that hold no weights.
_PARAMETER_WORDS = {
    "Activation": 2,
    "Pooling": 5,
    "Upsampling": 2,
    "SpaceToDepth": 1,
    "DepthToSpace": 1,
    "ChannelRange": 2,
}


def _read_layers(data):
    """The parameters of each layer of a model file that has any, by the layer's name without its number."""
    if data[:4] != b"MDNN":
        raise ValueError("not a model file")
    reader, layers = _Reader(data[4:]), {}
    _, count = reader.ints(2)
    for _ in range(count):
        kind, name = reader.string(), reader.string().partition(".")[2]
        for _ in range(reader.ints(1)[0]):
            reader.string()
        if kind == "Convolution":
            inputs, outputs, groups, *sizes = reader.ints(11)
            weights = reader.floats(outputs, sizes[0], sizes[1], inputs // groups).permute(0, 3, 1, 2)
            layers[name] = kind, weights, reader.floats(outputs)
        elif kind == "BatchNormalization":
            (channels,) = reader.ints(1)
            layers[name] = kind, reader.floats(channels), reader.floats(channels)
        else:
            reader.at += 4 * _PARAMETER_WORDS.get(kind, 0)
    return layers


@torch.no_grad()
def load(file, data, kept=()):
    """Gives the module of `file` the weights of the model file `data`, written by `serialise` from the same design.

    The modules in `kept`, and everything inside them, keep their own weights. A batch normalisation comes back as its
    scale and shift over a mean of 0 and a variance of 1, which computes the same in evaluation; the statistics of
    training are lost, so such a module should only be tuned with its statistics frozen.
    """
    stored, kept = _read_layers(data), {id(part) for module in kept for part in module.modules()}
    for node in _Tracer().trace(file.module.eval()).nodes:
        module = file.module.get_submodule(node.target) if node.op == "call_module" else None
        if not isinstance(module, (nn.Conv2d, nn.BatchNorm2d)) or id(module) in kept:
            continue
        kind, first, second = stored.get(node.name, ("none", None, None))
        if isinstance(module, nn.Conv2d) and kind == "Convolution" and first.shape == module.weight.shape:
            module.weight.copy_(first)
            if module.bias is not None:
                module.bias.copy_(second)
        elif isinstance(module, nn.BatchNorm2d) and kind == "BatchNormalization" and len(first) == len(module.weight):
            module.weight.copy_(first)
            module.bias.copy_(second)
            module.running_mean.zero_()
            module.running_var.fill_(1 - module.eps)
        else:
            raise ValueError(f"{file.name} does not fit the design at {node.target}")
