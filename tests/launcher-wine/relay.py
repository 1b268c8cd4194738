"""Wine's relay trace, read back: the error and message boxes a program
showed (user32.MessageBoxW, found with GetProcAddress or not) and the file
and folder removals it made, with their string arguments. The trace escapes
wide strings: \\n, \\r, \\t, \\", \\\\ and \\xxxx (four hex digits) for every unit
below 0x20 or from 0x7f on; a null pointer shows as 00000000."""

import re
from dataclasses import dataclass

_RELAY_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def relay_string(body: str) -> str:
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
        elif body[i + 1] in _RELAY_ESCAPES:
            out.append(_RELAY_ESCAPES[body[i + 1]])
            i += 2
        else:
            out.append(chr(int(body[i + 1:i + 5], 16)))
            i += 5
    return "".join(out)


@dataclass
class Notice:
    owner: int
    text: object  # str, or None for a null pointer
    caption: object
    style: int
    truncated: bool = False


_ARG = r'(00000000|[0-9a-f]+ L"((?:[^"\\]|\\.)*)"(\.\.\.)?)'
_CALL = re.compile(r"Call user32\.MessageBoxW\(([0-9a-f]+)," + _ARG + "," + _ARG + r",([0-9a-f]+)\)")


def parse_notices(stderr: str):
    notices = []
    for m in _CALL.finditer(stderr):
        owner, text_arg, text, text_cut, cap_arg, cap, cap_cut, style = m.groups()
        notices.append(Notice(
            owner=int(owner, 16),
            text=None if text_arg == "00000000" else relay_string(text),
            caption=None if cap_arg == "00000000" else relay_string(cap),
            style=int(style, 16),
            truncated=bool(text_cut or cap_cut),
        ))
    return notices


_EVENT = re.compile(r'^[0-9a-f]+:(Call|Ret)\s+(?:user32|KERNEL32|kernel32)\.(MessageBoxW|DeleteFileW|RemoveDirectoryW)\('
                    r'(?:[0-9a-f]+ L"((?:[^"\\]|\\.)*)")?', re.M)


def parse_events(stderr: str):
    """("Call" | "Ret", function, first string argument or None), in order."""
    return [(m.group(1), m.group(2), relay_string(m.group(3)) if m.group(3) is not None else None)
            for m in _EVENT.finditer(stderr)]
