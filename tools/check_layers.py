"""Fails when a source file includes a folder that it must not know: a layer of src/ above its own, or one of the
programs built around the library."""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# From the top down; a folder may include itself and those after it.
LAYERS = ["jni", "api", "core", "applet", "render", "glympath", "groupsig", "crypto", "diag", "platform", "util"]

# What is built around the DLL; nothing in it may depend on these.
OUTSIDE = ["sim", "tests", "bench", "fuzz", "examples"]

ALLOWED = {f"src/{layer}": set(LAYERS[index:]) for index, layer in enumerate(LAYERS)} | {
    "src/jni": {"jni", "api", "platform", "util"},
    "src/groupsig": {"groupsig", "crypto", "util"},
    "src/crypto": {"crypto", "util"},
    "sim": {"sim", "platform"},  # a second party: shared code would let a mistake cancel out
    "examples": set(),
}


def violations():
    for folder, allowed in ALLOWED.items():
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".h", ".c", ".cpp"):
                for included in re.findall(r'^\s*#\s*include\s*[<"](\w+)/', path.read_text(), re.MULTILINE):
                    if included in LAYERS + OUTSIDE and included not in allowed:
                        yield f"{path.relative_to(ROOT)}: must not include {included}/"


if __name__ == "__main__":
    sys.exit("\n".join(violations()) or None)
