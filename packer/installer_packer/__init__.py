"""Makes per-user Windows installers from a prebuilt launcher: see cli."""
