"""Trains, measures and exports the convolutional networks in `Models`. See Docs/Models.md."""
