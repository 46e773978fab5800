#!/usr/bin/env python3
"""Turns primitives.txt into the editor's primitive catalogue.

    make_catalogue.py PRIMITIVES_TXT OUT_DIR

writes OUT_DIR/catalogue_table.cpp (the C++ table behind catalogue.h) and
OUT_DIR/catalogue_strings.rc (the string table: each primitive's description and template, and
each family command's prompt and tooltip), which quill.rc includes. The build runs it; it
refuses a data file whose ids, families or templates do not fit together.
"""
import os
import sys

PRIMITIVE_COUNT = 132
COMMAND_COUNT = 128
# The template of a primitive has the id plus this; the two families not listed use 2000.
TEMPLATE_OFFSET = {"Extended I/O": 2002, "Agent API": 1999}


class DataError(Exception):
    pass


def unquote(field, where):
    if len(field) < 2 or field[0] != '"' or field[-1] != '"':
        raise DataError(f"{where}: {field!r} is not a quoted text")
    text = field[1:-1]
    if '"' in text:
        raise DataError(f"{where}: {field!r} holds a double quote")
    return text


def number(field, where):
    try:
        return int(field)
    except ValueError:
        raise DataError(f"{where}: {field!r} is not a number") from None


def id_list(field, where):
    ids = []
    for part in field.split(","):
        if "-" in part:
            first, last = (number(p, where) for p in part.split("-", 1))
            if last < first:
                raise DataError(f"{where}: the range {part} runs backwards")
            ids.extend(range(first, last + 1))
        else:
            ids.append(number(part, where))
    return ids


def read(path):
    families, primitives = [], []
    with open(path, encoding="ascii") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            where = f"{os.path.basename(path)}:{n}"
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "family" and len(fields) == 5:
                families.append({
                    "command": number(fields[1], where),
                    "bitmap": number(fields[2], where),
                    "name": unquote(fields[3], where),
                    "buttons": id_list(fields[4], where),
                })
            elif fields[0] == "primitive" and len(fields) == 8:
                primitives.append({
                    "family": unquote(fields[1], where),
                    "mnemonic": unquote(fields[2], where),
                    "id": number(fields[3], where),
                    "syntax": unquote(fields[4], where),
                    "name": unquote(fields[5], where),
                    "template_id": number(fields[6], where),
                    "template": unquote(fields[7], where),
                    "where": where,
                })
            else:
                raise DataError(f"{where}: neither a family nor a primitive line")
    return families, primitives


def check(families, primitives):
    if len(primitives) != PRIMITIVE_COUNT:
        raise DataError(f"{len(primitives)} primitives, expected {PRIMITIVE_COUNT}")
    by_name = {f["name"]: f for f in families}
    by_id = {}
    mnemonics = set()
    template_ids = set()
    for p in primitives:
        w = p["where"]
        if p["family"] not in by_name:
            raise DataError(f"{w}: unknown family {p['family']!r}")
        if p["id"] in by_id or p["mnemonic"] in mnemonics:
            raise DataError(f"{w}: the id or mnemonic is there twice")
        if p["mnemonic"] != p["mnemonic"].lower() or not p["mnemonic"]:
            raise DataError(f"{w}: a mnemonic is kept in lower case")
        offset = TEMPLATE_OFFSET.get(p["family"], 2000)
        if p["template_id"] != p["id"] + offset:
            raise DataError(f"{w}: template id {p['template_id']} does not follow id {p['id']}")
        if p["template_id"] in template_ids:
            raise DataError(f"{w}: the template id is there twice")
        head = ":(" + p["mnemonic"]
        if p["template"][: len(head)].lower() != head or not p["syntax"].lower().startswith(head):
            raise DataError(f"{w}: the syntax line and the template call their own mnemonic")
        by_id[p["id"]] = p
        mnemonics.add(p["mnemonic"])
        template_ids.add(p["template_id"])
    if set(by_id) & template_ids:
        raise DataError("a description id is also a template id")
    buttons = []
    for f in families:
        for b in f["buttons"]:
            if b not in by_id:
                raise DataError(f"family {f['command']}: button {b} is no primitive")
            if by_id[b]["family"] != f["name"]:
                raise DataError(f"family {f['command']}: button {b} belongs to another family")
            buttons.append(b)
    if len(buttons) != len(set(buttons)) or len(buttons) != COMMAND_COUNT:
        raise DataError(f"{len(buttons)} buttons, expected {COMMAND_COUNT} different ones")
    return set(buttons)


def c_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def rc_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n") + '"'


def write_cpp(path, families, primitives, commands):
    family_command = {f["name"]: f["command"] for f in families}
    out = [
        "// The primitive catalogue's table, made by make_catalogue.py from primitives.txt.",
        '#include "agents/editor/catalogue.h"',
        "",
        "namespace {",
    ]
    for f in families:
        ids = ", ".join(str(b) for b in f["buttons"])
        out.append(f"const int kButtons{f['command']}[] = {{{ids}}};")
    out.append("}  // namespace")
    out.append("")
    out.append("const QuillPrimitive kQuillPrimitives[] = {")
    for p in primitives:
        fields = [
            c_text(p["mnemonic"]),
            str(p["id"]),
            str(family_command[p["family"]]),
            c_text(p["syntax"]),
            c_text(p["name"]),
            str(p["template_id"]),
            c_text(p["template"]),
            "true" if p["id"] in commands else "false",
        ]
        out.append("    {" + ", ".join(fields) + "},")
    out.append("};")
    out.append(f"const int kQuillPrimitiveCount = {len(primitives)};")
    out.append("")
    out.append("const QuillFamily kQuillFamilies[] = {")
    for f in families:
        out.append(f"    {{{f['command']}, {f['bitmap']}, {c_text(f['name'])}, "
                   f"kButtons{f['command']}, {len(f['buttons'])}}},")
    out.append("};")
    out.append(f"const int kQuillFamilyCount = {len(families)};")
    out.append("")
    ordered = sorted(commands)
    out.append("const int kQuillPrimitiveCommands[] = {")
    for i in range(0, len(ordered), 10):
        out.append("    " + ", ".join(str(c) for c in ordered[i:i + 10]) + ",")
    out.append("};")
    out.append(f"const int kQuillPrimitiveCommandCount = {len(ordered)};")
    write(path, "\n".join(out) + "\n")


def write_rc(path, families, primitives):
    out = [
        "// The primitive catalogue's strings, made by make_catalogue.py from primitives.txt:",
        "// each family command's prompt and tooltip, each primitive's syntax line and name, and",
        "// each primitive's template.",
        "STRINGTABLE",
        "BEGIN",
    ]
    for f in families:
        out.append(f"    {f['command']}, {rc_text('Select ' + f['name'] + ' Toolbar' + chr(10) + f['name'])}")
    for p in primitives:
        out.append(f"    {p['id']}, {rc_text(p['syntax'] + chr(10) + p['name'])}")
    for p in primitives:
        out.append(f"    {p['template_id']}, {rc_text(p['template'])}")
    out.append("END")
    write(path, "\n".join(out) + "\n")


def write(path, text):
    # Rewrite only on change, so the build does not recompile what did not change.
    try:
        with open(path, encoding="ascii") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    try:
        families, primitives = read(argv[1])
        commands = check(families, primitives)
    except (DataError, OSError) as e:
        print(f"make_catalogue: {e}", file=sys.stderr)
        return 1
    os.makedirs(argv[2], exist_ok=True)
    write_cpp(os.path.join(argv[2], "catalogue_table.cpp"), families, primitives, commands)
    write_rc(os.path.join(argv[2], "catalogue_strings.rc"), families, primitives)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
