"""The one source of randomness of a page."""

import math
import random

import numpy as np


class Chance(random.Random):
    def __init__(self, seed):
        super().__init__(seed)
        self.arrays = np.random.default_rng(self.getrandbits(64))

    def happens(self, probability):
        return self.random() < probability

    def log_uniform(self, low, high):
        return math.exp(self.uniform(math.log(low), math.log(high)))

    def weighted(self, weights):
        """One key of a dictionary, with the odds that its value gives."""
        return self.choices(list(weights), list(weights.values()))[0]

    def digits(self, count):
        return "".join(self.choices("0123456789", k=count))
