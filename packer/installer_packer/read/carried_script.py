"""The carried wizard as the launcher stages it: the script its .xz stream
decodes to, held to what the launcher decodes (as the payload's stream is),
or the carried bytes as they are when they do not start as a stream (the
launcher stages those as they are, as it did before the packer compressed
the wizard)."""

from dataclasses import dataclass

from ..format import xz_stream
from ..format.resource_section import WIZARD_PS1
from .stream import Stream

LZMA = "lzma"
PLAIN = "plain"


@dataclass(frozen=True)
class CarriedScript:
    """The staged script's bytes, the carried resource's size and its form
    (LZMA or PLAIN)."""
    script: bytes
    carried: int
    form: str


def read_carried_script(installer):
    """The carried wizard.ps1; a Problem naming it when its stream is
    damaged, cut short or one the launcher refuses."""
    located = installer.carried(WIZARD_PS1)
    carried = installer.read(located)
    if not carried.startswith(xz_stream.MAGIC):
        return CarriedScript(carried, located.size, PLAIN)
    stream = Stream(installer.path, located.offset, located.size, f"{installer.shown}: its carried wizard.ps1")
    script = b"".join(stream.pieces(stream.info().blocks))
    return CarriedScript(script, located.size, LZMA)
