"""Usage: generate_trace.py SOURCE_DIR OUTPUT_DIR

Turns the event table into the instrumentation manifest, the message table and the typed writers.
"""

import dataclasses
import pathlib
import re
import struct
import sys
import uuid
import xml.etree.ElementTree as ET

NOTICE = "Generated from src/resources/events.txt. Do not edit."
LEVEL_NAMES = {4: "win:Informational", 5: "win:Verbose"}
FIELD_MAPS = {
    "Function": "QivFunctionName",
    "QivResult": "QivResultType",
    "QivImageType": "QivImageTypeMap",
    "CommsConfig": "CommsMode",
    "GlymZovaStatus": "GlymZovaStatusType",
}
BIT_MAPS = {"CommsMode"}

# Where the event system looks for each kind of text in a message table.
LEVEL_MESSAGES, PROVIDER_MESSAGE, VALUE_MESSAGES, BIT_MESSAGES = 0x50000000, 0x90000001, 0xD0000001, 0xF0000001


@dataclasses.dataclass
class Event:
    id: int
    name: str
    level: int
    keyword: str
    state: str
    fields: list  # of (name, type)


class Table:
    def __init__(self, source_dir):
        self.sections = read_sections(source_dir / "src/resources/events.txt")
        self.name, self.guid = self.sections["provider"][0].split()
        self.levels = dict(self.rows("levels", 2))
        self.keywords = {name: mask for mask, name in self.rows("keywords", 2)}
        self.functions = self.rows("QivFunctionName", 3)
        self.messages = self.rows("QivMessage", 3)
        self.events = [self.parse_event(line) for line in self.sections["events"]]
        self.maps = {
            "QivFunctionName": [(value, text) for value, _, text in self.functions],
            "QivMessage": [(value, text) for value, _, text in self.messages],
            "QivResultType": read_enumerators(source_dir / "include/jexQiv.h"),
            "QivImageTypeMap": self.rows("QivImageTypeMap", 2),
            "CommsMode": self.rows("CommsMode", 2),
            "GlymZovaStatusType": read_enumerators(source_dir / "src/diag/glym_status.h"),
        }

    def rows(self, section, columns):
        """The lines of a section as tuples: a number, then words, the last of which takes the rest."""
        split = (line.split(maxsplit=columns - 1) for line in self.sections[section])
        return [(int(number, 0), *rest) for number, *rest in split]

    def parse_event(self, line):
        groups = dict(group.split(maxsplit=1) for group in self.sections["groups"])
        line = re.sub(r"@(\w+)", lambda match: groups[match[1]], line)
        number, name, level, keyword, state, *rest = line.split(maxsplit=5)
        fields = [tuple(field.rsplit(maxsplit=1)) for field in rest[0].split("; ")] if rest else []
        return Event(int(number), name, int(level), keyword, state, fields)


def read_sections(path):
    sections = {}
    for line in path.read_text().splitlines():
        if line.startswith("["):
            lines = sections[line.strip("[]")] = []
        elif line and not line.startswith("#"):
            lines.append(line)
    return sections


def read_enumerators(path):
    return [(int(value, 0), name) for name, value in re.findall(r"^  (\w+) = (\w+),?$", path.read_text(), re.M)]


def map_entries(table):
    """Yields (map, value, text, message id) for every value of every map."""
    next_id = {False: VALUE_MESSAGES, True: BIT_MESSAGES}
    for name, entries in table.maps.items():
        for value, text in entries:
            yield name, value, text, next_id[name in BIT_MAPS]
            next_id[name in BIT_MAPS] += 1


def add(parent, tag, **attributes):
    return ET.SubElement(parent, tag, {key: str(value) for key, value in attributes.items() if value is not None})


def add_template(templates, event):
    template = add(templates, "template", tid=event.name)
    state_type, state_map = ("UInt32", "QivMessage") if event.state == "message" else ("UnicodeString", None)
    add(template, "data", name="Function", inType="win:UInt32", map=FIELD_MAPS["Function"])
    add(template, "data", name="State", inType=f"win:{state_type}", map=state_map)
    for name, kind in event.fields:
        add(template, "data", name=name, inType=f"win:{kind}", map=FIELD_MAPS.get(name))


def manifest(table):
    root = ET.Element("instrumentationManifest", {
        "xmlns": "http://schemas.microsoft.com/win/2004/08/events",
        "xmlns:win": "http://manifests.microsoft.com/win/2004/08/windows/events",
    })
    root.append(ET.Comment(f" {NOTICE} "))
    provider = add(add(add(root, "instrumentation"), "events"), "provider", name=table.name,
                   guid=f"{{{table.guid}}}", symbol="QIV_PROVIDER", resourceFileName="jexQiv64.dll",
                   messageFileName="jexQiv64.dll", message="$(string.Provider)")
    strings = add(add(add(root, "localization"), "resources", culture="en-US"), "stringTable")
    add(strings, "string", id="Provider", value=table.name)

    keywords, maps, templates, events = (add(provider, tag) for tag in ("keywords", "maps", "templates", "events"))
    for name, mask in table.keywords.items():
        add(keywords, "keyword", name=name, mask=hex(mask))
    map_nodes = {name: add(maps, "bitMap" if name in BIT_MAPS else "valueMap", name=name) for name in table.maps}
    for name, value, text, _ in map_entries(table):
        add(map_nodes[name], "map", value=hex(value), message=f"$(string.{name}.{value})")
        add(strings, "string", id=f"{name}.{value}", value=text)
    for event in table.events:
        add_template(templates, event)
        add(events, "event", value=event.id, symbol=event.name, version=0, level=LEVEL_NAMES[event.level],
            keywords=event.keyword, template=event.name)

    ET.indent(root)
    return ET.tostring(root, encoding="utf-8", xml_declaration=True) + b"\n"


def message_table(table):
    """A MESSAGE_RESOURCE_DATA, with one block for each run of consecutive ids."""
    texts = {LEVEL_MESSAGES + level: text for level, text in table.levels.items()}
    texts[PROVIDER_MESSAGE] = table.name
    texts |= {message_id: text for _, _, text, message_id in map_entries(table)}

    runs = []
    for message_id in sorted(texts):
        if message_id - 1 not in texts:
            runs.append([])
        runs[-1].append(message_id)

    blocks, entries = b"", b""
    for run in runs:
        blocks += struct.pack("<III", run[0], run[-1], 4 + 12 * len(runs) + len(entries))
        for message_id in run:
            text = (texts[message_id] + "\r\n\0").encode("utf-16-le")
            text += bytes(-len(text) % 4)
            entries += struct.pack("<HH", 4 + len(text), 1) + text  # 1: the text is UTF-16
    return struct.pack("<I", len(runs)) + blocks + entries


def writers(table):
    guid = uuid.UUID(table.guid)
    tail = ", ".join(hex(byte) for byte in guid.bytes[8:])
    lines = [f"// {NOTICE}", "#pragma once", "", '#include "diag/trace_event.h"', "", "namespace qiv::trace {", ""]
    lines.append("inline constexpr GUID kProviderId = {%#x, %#x, %#x, {%s}};" % (*guid.fields[:3], tail))

    for enum, rows in (("Function", table.functions), ("Message", table.messages)):
        lines += ["", f"enum class {enum} : uint32_t {{", *(f"  {name} = {value:#x}," for value, name, _ in rows), "};"]

    assert [value for value, _, _ in table.messages] == list(range(len(table.messages)))
    lines += ["", "inline constexpr const wchar_t* kMessageTexts[] = {"]
    lines += [*(f'    L"{text}",' for _, _, text in table.messages), "};", ""]

    for event in table.events:
        types = ", ".join([f"StateKind::{event.state.capitalize()}", *(f"type::{kind}" for _, kind in event.fields)])
        descriptor = f"{event.id}, {event.level}, {table.keywords[event.keyword]:#x}"
        names = ", ".join(name for name, _ in event.fields) or "no further fields"
        lines += [f"// {names}", f"inline constexpr Event<{types}> {event.name}{{{{{descriptor}}}}};"]
    return "\n".join([*lines, "", "}  // namespace qiv::trace", ""])


def main(source_dir, output_dir):
    table = Table(source_dir)
    (output_dir / "diag").mkdir(parents=True, exist_ok=True)
    (output_dir / "diag/trace_events.h").write_text(writers(table))
    (output_dir / "jexQiv.man").write_bytes(manifest(table))
    (output_dir / "messages.bin").write_bytes(message_table(table))


if __name__ == "__main__":
    main(*map(pathlib.Path, sys.argv[1:]))
