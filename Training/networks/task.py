"""What every network has in common: how it is trained, resumed, measured and exported."""

import abc
import collections
import math
import time

import numpy as np
import torch

from pages.chance import Chance

from . import export, measures
from .layers import as_input

_WARM_UP_STEPS = 100
_CHECKPOINT_STEPS = 250


class Task(abc.ABC):
    name: str
    corpora: tuple  # Crops are drawn from each with equal odds.
    channels: int
    # Of the corpus pages, to bring them to the network's resolution.
    scale = 1.0
    crop_side = 192
    batch_size = 12
    steps: int
    learning_rate = 4e-3
    # The stages after the first, in order: the name of each and the batch it starts from. In each only the modules that
    # `refine` gives for it learn, and the rest stays as the stages before left it.
    stages = ()
    # The name of the stage after the first that trains, for the methods that differ in it.
    refining = None

    @abc.abstractmethod
    def build(self):
        """The untrained network."""

    @abc.abstractmethod
    def focus(self, chance):
        """The kinds of object of which the next crop should show one; none for a crop from anywhere."""

    @abc.abstractmethod
    def targets(self, picture):
        """A dictionary of arrays."""

    @abc.abstractmethod
    def losses(self, output, targets):
        """A dictionary of the terms of a batch's loss."""

    @abc.abstractmethod
    def measure(self, output, picture):
        """A dictionary of the counts of `measures`, for the output on one page."""

    @abc.abstractmethod
    def files(self, network):
        """The model files that the network makes."""

    def refine(self, network, stage):
        """Puts new modules in the network for the stage after the first named `stage`, and gives them."""
        raise NotImplementedError

    def input(self, picture):
        return as_input(picture.pixels, self.channels)

    def _crop(self, chance, corpora):
        pages, focus = chance.choice(corpora), self.focus(chance)
        for _ in range(8):
            page = chance.choice(pages)
            if not focus or len(page.labels.of(*focus)):
                break
        # The module trusts the nominal resolution until the size of the text disagrees by this much.
        jitter = chance.log_uniform(0.72, 1.35) if chance.happens(0.5) else 1
        return page.crop(chance, self.crop_side, self.scale * jitter, focus)

    def batch(self, chance, corpora):
        crops = [self._crop(chance, corpora) for _ in range(self.batch_size)]
        targets = [self.targets(crop) for crop in crops]
        images = torch.stack([self.input(crop) for crop in crops]).contiguous(memory_format=torch.channels_last)
        return images, {name: torch.from_numpy(np.stack([target[name] for target in targets])) for name in targets[0]}


def _has_fast_bfloat16():
    with open("/proc/cpuinfo", encoding="ascii") as file:
        return "avx512_bf16" in file.read()


def _as_float(output):
    return output.float() if torch.is_tensor(output) else [part.float() for part in output]


class Run:
    """The training of one network, kept as a checkpoint in the work folder."""

    def __init__(self, task, work_folder, seed=1):
        self.task, self.work_folder, self.seed = task, work_folder, seed
        self.step, self.seconds, self.refined = 0, 0.0, None
        torch.manual_seed(seed)
        self.network = task.build().to(memory_format=torch.channels_last)
        self.optimiser = self._optimiser(self.network.parameters())
        self.path = work_folder / f"{task.name}.pt"
        if self.path.exists():
            state = torch.load(self.path)
            if state.get("stage"):
                self._start_refining(state["stage"])
            self.network.load_state_dict(state["network"])
            # An imported checkpoint has none: the stage that follows it makes its own.
            if state["optimiser"] is not None:
                self.optimiser.load_state_dict(state["optimiser"])
            self.step, self.seconds = state["step"], state["seconds"]

    @staticmethod
    def _optimiser(parameters):
        return torch.optim.AdamW(parameters, betas=(0.9, 0.98), weight_decay=0.03)

    def _start_refining(self, stage):
        """The refined modules start from the seed alone, so that the stage gives the same whatever the ones before gave."""
        torch.manual_seed(self.seed)
        self.network.requires_grad_(False)
        self.refined = self.task.refine(self.network, stage)
        for module in self.refined:
            module.to(memory_format=torch.channels_last)
        self.optimiser = self._optimiser([parameter for module in self.refined for parameter in module.parameters()])
        self.task.refining = stage

    def _save(self):
        unfinished = self.path.with_suffix(".part")
        unfinished.parent.mkdir(parents=True, exist_ok=True)
        torch.save(
            {
                "network": self.network.state_dict(),
                "optimiser": self.optimiser and self.optimiser.state_dict(),
                "step": self.step,
                "seconds": self.seconds,
                "stage": self.task.refining,
            },
            unfinished,
        )
        unfinished.replace(self.path)

    def _learning_rate(self, steps):
        """Steady for the first half of a stage, so that a run can be lengthened or cut short, then falling to nothing."""
        bounds = [0] + [start for _, start in self.task.stages] + [steps]
        stage = [None] + [name for name, _ in self.task.stages]
        first, last = bounds[stage.index(self.task.refining)], bounds[stage.index(self.task.refining) + 1]
        decay = math.cos(math.pi / 2 * max(0, 2 * (self.step - first) / (last - first) - 1)) ** 1.5
        return self.task.learning_rate * min((self.step - first + 1) / _WARM_UP_STEPS, decay)

    def _train_mode(self):
        if self.task.refining is None:
            self.network.train()
            return
        # The statistics of the first stage's normalisations stay as they are.
        self.network.eval()
        for module in self.refined:
            module.train()

    def train(self, steps, processes):
        """Goes on from the checkpoint until `steps` batches have been seen in all."""
        half_precision = _has_fast_bfloat16()
        history, started = collections.defaultdict(list), time.process_time() - self.seconds
        self._train_mode()
        starts = {start: name for name, start in self.task.stages}
        # A stage's pages are rendered when its first batch is drawn, so that a run renders only the pages of the stages
        # that it trains.
        corpora = None
        while self.step < steps:
            if self.step in starts and self.task.refining != starts[self.step]:
                self._start_refining(starts[self.step])
                self._train_mode()
                corpora = None
            if corpora is None:
                corpora = [corpus.load(self.work_folder, processes) for corpus in self.task.corpora]
            images, targets = self.task.batch(Chance(f"{self.seed}-{self.step}"), corpora)
            with torch.autocast("cpu", torch.bfloat16, enabled=half_precision):
                output = self.network(images)
            losses = self.task.losses(_as_float(output), targets)
            self.optimiser.zero_grad()
            sum(losses.values()).backward()
            torch.nn.utils.clip_grad_norm_(self.network.parameters(), 2.0)
            self.optimiser.param_groups[0]["lr"] = self._learning_rate(steps)
            self.optimiser.step()
            self.step += 1
            for name, loss in losses.items():
                history[name].append(loss.item())
            if self.step % _CHECKPOINT_STEPS == 0 or self.step == steps:
                self.seconds = time.process_time() - started
                self._save()
                print(
                    time.strftime("%X"),
                    self.task.name,
                    f"{self.step}/{steps}",
                    *(f"{name} {np.mean(values):.4f}" for name, values in history.items()),
                    flush=True,
                )
                history.clear()

    def import_files(self, models_folder, stage=None):
        """Makes a checkpoint from the network's files at the start of `stage`, the first after the first by default, so
        that it and the ones after it alone then train.

        Every stage keeps the design of the files, so that they hold what the stages before it left.
        """
        names = [name for name, _ in self.task.stages]
        if not names:
            raise SystemExit(f"{self.task.name} has no refining stage")
        stage = stage or names[0]
        if stage not in names:
            raise SystemExit(f"{self.task.name} has no stage {stage}: its stages are {', '.join(names)}")
        self.network = self.task.build()
        for file in self.task.files(self.network):
            export.load(file, (models_folder / file.name).read_bytes())
        self.network = self.network.to(memory_format=torch.channels_last)
        index = names.index(stage)
        self.task.refining = names[index - 1] if index else None
        self.step, self.seconds, self.optimiser = self.task.stages[index][1], 0.0, None
        self._save()
        print(f"{self.path} holds what comes before the stage {stage}, from {models_folder}")

    def _require_training(self):
        if self.step == 0:
            raise SystemExit(f"{self.path} does not exist: train the network first")
        self.network.eval()

    @torch.no_grad()
    def evaluate(self, processes):
        self._require_training()
        weights = sum(parameter.numel() for parameter in self.network.parameters())
        print(f"{self.task.name}: {weights} weights, {self.step} steps, {self.seconds / 60:.0f} core-minutes")
        totals = collections.Counter()
        for page in self.task.corpora[0].for_measuring().load(self.work_folder, processes):
            picture = page.whole(self.task.scale, 64)
            totals.update(self.task.measure(self.network(self.task.input(picture)[None]), picture))
        for name, counts in totals.items():
            print(f"  {name:24}{measures.describe(counts)}")

    def export(self, models_folder):
        self._require_training()
        (models_folder / "Reference").mkdir(parents=True, exist_ok=True)
        for file in self.task.files(self.network):
            (models_folder / file.name).write_bytes(export.serialise(file))
            (models_folder / "Reference" / f"{file.name}.txt").write_text(export.reference_output(file))
            print(models_folder / file.name)
