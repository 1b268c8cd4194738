"""The one failure of packing: a bad input."""


class Problem(Exception):
    """A bad input, told in one line that names the file (or the setting)
    and what is wrong with it. Packing stops and writes nothing."""


def read_input(path):
    """The bytes of an input file; a Problem naming it when it does not
    exist or cannot be read."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        raise Problem(f"{path}: does not exist")
    except OSError as e:
        raise Problem(f"{path}: cannot be read: {e.strerror}")
