"""The one failure of the build scripts: a bad input."""


class Problem(Exception):
    """A bad input, told in one line that names the file (or the setting)
    and what is wrong with it. The build stops and writes nothing."""
