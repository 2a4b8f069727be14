"""Trains, measures and exports the networks. Training goes on from the checkpoint in the work folder, if any."""

import argparse
import pathlib
import resource

import cv2
import torch

from .barcode_finder import BarcodeFinder
from .detector import Detector
from .probability_images import BusinessObjects, Layout, Seals, Streaks
from .seg_links import SegLinks
from .task import Run

ROOT = pathlib.Path(__file__).resolve().parents[2]
TASKS = {
    task.name: task
    for task in (Detector(), BarcodeFinder(), SegLinks(), Layout(), BusinessObjects(), Streaks(), Seals())
}


def parse_options():
    parser = argparse.ArgumentParser(prog="python3 -m networks", description=__doc__)
    parser.add_argument(
        "action",
        choices=("make", "train", "evaluate", "export", "import"),
        help="make trains, evaluates and exports in turn; import takes the files in the models folder as what a network "
        "with stages after the first holds before one of them, which and the ones after it alone then train",
    )
    parser.add_argument("networks", nargs="+", choices=("all", *TASKS))
    parser.add_argument(
        "--work", type=pathlib.Path, default=ROOT / "Training/work", help="for rendered pages and checkpoints"
    )
    parser.add_argument("--models", type=pathlib.Path, default=ROOT / "Models")
    parser.add_argument("--steps", type=int, help="batches in all, those of the checkpoint included")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--stage", help="for import: the stage that then trains, the first after the first by default")
    # PyTorch sums in an order that depends on its thread count, so the same files come only from the same count.
    parser.add_argument(
        "--threads",
        type=int,
        default=4,
        help="PyTorch's threads, and the processes that render pages",
    )
    return parser.parse_args()


def main():
    options = parse_options()
    torch.set_num_threads(options.threads)
    cv2.setNumThreads(1)
    # Every page of a corpus is a mapped file.
    resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
    for name in TASKS if "all" in options.networks else options.networks:
        run = Run(TASKS[name], options.work, options.seed)
        if options.action == "import":
            run.import_files(options.models, options.stage)
        if options.action in ("make", "train"):
            run.train(options.steps or run.task.steps, options.threads)
        if options.action in ("make", "evaluate"):
            run.evaluate(options.threads)
        if options.action in ("make", "export"):
            run.export(options.models)


if __name__ == "__main__":
    main()
