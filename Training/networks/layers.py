"""The layers that all networks are built of. Each has its counterpart in a model file."""

import torch
from torch import nn


class Rescale(nn.Module):
    """x * scale + shift. Makes paper 0, so that the zero padding of convolutions reads as more paper."""

    def __init__(self, channels, scale, shift):
        super().__init__()
        self.channels, self.scale, self.shift = channels, scale, shift

    def forward(self, x):
        return x * self.scale + self.shift


class SpaceToDepth(nn.Module):
    """Packs blocks of cells into channels, keeping the channels of each cell together."""

    def __init__(self, block):
        super().__init__()
        self.block = block

    def forward(self, x):
        batch, channels, height, width = x.shape
        x = x.reshape(batch, channels, height // self.block, self.block, width // self.block, self.block)
        return x.permute(0, 3, 5, 1, 2, 4).flatten(1, 3)


class DepthToSpace(nn.Module):
    def __init__(self, block):
        super().__init__()
        self.block = block

    def forward(self, x):
        batch, _, height, width = x.shape
        x = x.reshape(batch, self.block, self.block, -1, height, width)
        return x.permute(0, 3, 4, 1, 5, 2).reshape(batch, -1, height * self.block, width * self.block)


class ChannelRange(nn.Module):
    def __init__(self, first, count):
        super().__init__()
        self.first, self.count = first, count

    def forward(self, x):
        return x[:, self.first : self.first + self.count]


def convolution(inputs, outputs, kernel=3, stride=1, dilation=1):
    padding = (kernel - 1) // 2 * dilation
    return nn.Sequential(
        nn.Conv2d(inputs, outputs, kernel, stride, padding, dilation, bias=False),
        nn.BatchNorm2d(outputs),
        nn.ReLU(inplace=True),
    )


def logits(inputs, outputs, kernel=1, bias=0.0):
    """An output layer. A negative bias starts a rare class off as rare."""
    layer = nn.Conv2d(inputs, outputs, kernel, padding=kernel // 2)
    nn.init.constant_(layer.bias, bias)
    return layer


class Residual(nn.Module):
    def __init__(self, channels, dilation):
        super().__init__()
        self.body = convolution(channels, channels, dilation=dilation)

    def forward(self, x):
        return x + self.body(x)


class Merge(nn.Module):
    """Brings coarse features up to the next finer level and mixes the two."""

    def __init__(self, coarse, fine, outputs):
        super().__init__()
        self.narrow = nn.Conv2d(coarse, fine, 1)
        self.enlarge = nn.Upsample(scale_factor=2)
        self.mix = convolution(fine, outputs)

    def forward(self, coarse, fine):
        return self.mix(fine + self.enlarge(self.narrow(coarse)))


class Pyramid(nn.Module):
    """An encoder that halves the image level by level, and a decoder that comes part of the way back.

    `levels` gives each encoder level, from stride 2 on, as its width and the dilations of its residual layers.
    `decoder` gives the widths on the way back. The result holds the coarsest features, then the decoder's.
    """

    def __init__(self, channels, levels, decoder):
        super().__init__()
        widths = [width for width, _ in levels]
        self.encoder = nn.ModuleList(
            nn.Sequential(
                convolution(inputs, width, 3 if index else 4, stride=2), *(Residual(width, d) for d in dilations)
            )
            for index, (inputs, (width, dilations)) in enumerate(zip([channels] + widths, levels))
        )
        self.decoder = nn.ModuleList(map(Merge, widths[-1:] + decoder, widths[-2::-1], decoder))

    def forward(self, x):
        encoded = []
        for level in self.encoder:
            encoded.append(x := level(x))
        features = [encoded.pop()]
        for merge in self.decoder:
            features.append(merge(features[-1], encoded.pop()))
        return features


class Segmenter(nn.Module):
    """A pyramid with one output layer on its finest features."""

    def __init__(self, rescale, levels, decoder, outputs):
        super().__init__()
        self.rescale = rescale
        self.pyramid = Pyramid(rescale.channels, levels, decoder)
        self.output = logits(decoder[-1], outputs, bias=-2.0)

    def forward(self, image):
        return self.output(self.pyramid(self.rescale(image))[-1])


def as_input(pixels, channels):
    """Channels x rows x columns, 1 for white, from the bytes of a gray or an RGB picture."""
    image = torch.from_numpy(pixels).float().div_(255)
    if image.dim() == 2:
        return image.expand(channels, -1, -1)
    return image.permute(2, 0, 1) if channels == 3 else (image * torch.tensor((0.299, 0.587, 0.114))).sum(dim=2)[None]
