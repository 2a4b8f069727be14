"""A small perceptron over named features, trained from a fixed seed, calibrated, and written as a `.cls` file."""

import dataclasses
import struct

import numpy as np
import torch

# Linear inputs whose tail is this many times their median are taken as ln(1 + |x|).
_HEAVY_TAIL = 8.0
# The clamping range keeps this share of the training values out at each end.
_CLAMPED_SHARE = 0.0005


@dataclasses.dataclass
class Feature:
    key: str
    transform: int  # 0: none, 2: ln(1 + |x|) with the sign of x
    low: float
    high: float

    def apply(self, values):
        values = np.clip(values, self.low, self.high)
        return np.sign(values) * np.log1p(np.abs(values)) if self.transform == 2 else values


def choose_features(keys, values):
    if not np.isfinite(values).all():
        raise ValueError("Some features are not finite numbers.")
    features = []
    for index, key in enumerate(keys):
        column = values[:, index]
        low, high = np.quantile(column, [_CLAMPED_SHARE, 1 - _CLAMPED_SHARE])
        median = np.median(np.abs(column))
        heavy = high > _HEAVY_TAIL * max(median, 1e-6) and low >= 0
        features.append(Feature(key, 2 if heavy else 0, float(low), float(max(high, low + 1e-6))))
    return features


def inputs(features, keys, values):
    return np.stack([feature.apply(values[:, keys.index(feature.key)]) for feature in features], axis=1)


@dataclasses.dataclass
class Model:
    targets: list
    scale: tuple
    features: list
    # (weights [outputs][inputs], biases [outputs]) for each layer, standardisation and calibration folded in.
    layers: list

    def logits(self, keys, values):
        x = inputs(self.features, keys, values)
        for index, (weights, biases) in enumerate(self.layers):
            x = x @ weights.T + biases
            if index + 1 < len(self.layers):
                x = np.maximum(x, 0)
        return x

    def qualities(self, keys, values):
        """As the module reads the first target: 1024 (P - 0.02) / 0.96, rounded and clamped."""
        probability = 1 / (1 + np.exp(-self.logits(keys, values)[:, 0].astype(np.float64)))
        return np.clip(np.round(1024 * (probability - 0.02) / 0.96), 0, 1024).astype(int)

    def bytes(self):
        def int32(*numbers):
            return struct.pack(f"<{len(numbers)}i", *numbers)

        def string(text):
            return int32(len(text)) + text.encode("ascii")

        def floats(array):
            return np.ascontiguousarray(array, dtype="<f4").tobytes()

        data = b"PCLS" + int32(1, len(self.targets)) + b"".join(map(string, self.targets))
        data += struct.pack("<3f", *self.scale) + int32(len(self.features))
        data += b"".join(string(f.key) + struct.pack("<i2f", f.transform, f.low, f.high) for f in self.features)
        data += int32(len(self.layers))
        data += b"".join(int32(len(biases)) + floats(weights) + floats(biases) for weights, biases in self.layers)
        return data


def train(keys, values, targets, weights, *, target_name, scale, seed, hidden=(32, 16), epochs=30,
          calibration_share=0.2):
    """Trains one logit, then fits a logistic calibration on held-out examples and folds it into the last layer."""
    generator = np.random.default_rng(seed)
    torch.manual_seed(seed)
    features = choose_features(keys, values)
    x = inputs(features, keys, values)
    mean, std = x.mean(axis=0), np.maximum(x.std(axis=0), 1e-6)
    order = generator.permutation(len(x))
    held = order[: int(calibration_share * len(x))]
    fitted = order[len(held):]

    sizes = (len(features), *hidden, 1)
    linears = [torch.nn.Linear(a, b) for a, b in zip(sizes, sizes[1:])]
    network = torch.nn.Sequential(*[m for linear in linears for m in (linear, torch.nn.ReLU())][:-1])
    optimiser = torch.optim.Adam(network.parameters(), lr=3e-3, weight_decay=1e-5)
    tx = torch.tensor((x - mean) / std, dtype=torch.float32)
    ty = torch.tensor(targets, dtype=torch.float32)
    tw = torch.tensor(weights, dtype=torch.float32)
    steps_per_epoch = max(1, len(fitted) // 2048)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimiser, 3e-3, total_steps=epochs * steps_per_epoch)
    for _ in range(epochs):
        shuffled = torch.tensor(generator.permutation(fitted))
        for step in range(steps_per_epoch):
            batch = shuffled[step * 2048 : (step + 1) * 2048]
            loss = torch.nn.functional.binary_cross_entropy_with_logits(
                network(tx[batch])[:, 0], ty[batch], weight=tw[batch]
            )
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            schedule.step()

    with torch.no_grad():
        raw = network(tx[held])[:, 0]
    slope = torch.ones(1, requires_grad=True)
    shift = torch.zeros(1, requires_grad=True)
    calibrator = torch.optim.LBFGS([slope, shift], max_iter=200)

    def closure():
        calibrator.zero_grad()
        loss = torch.nn.functional.binary_cross_entropy_with_logits(slope * raw + shift, ty[held], weight=tw[held])
        loss.backward()
        return loss

    calibrator.step(closure)

    layers = [(linear.weight.detach().numpy().astype(np.float64), linear.bias.detach().numpy().astype(np.float64))
              for linear in linears]
    first_weights, first_biases = layers[0]
    layers[0] = (first_weights / std, first_biases - (first_weights / std) @ mean)
    last_weights, last_biases = layers[-1]
    layers[-1] = (last_weights * slope.item(), last_biases * slope.item() + shift.item())
    return Model([target_name], scale, features, [(w.astype(np.float32), b.astype(np.float32)) for w, b in layers])
