#!/usr/bin/env python3
"""Writes resources/Lang/qorvane.pot, the translators' template, from the sources.

Every translatable text is declared as a TResourceString with an identifier and its English text, either as
`TResourceString name("id", "English")` or as an entry `{"id", "English"}` of an array. Each becomes one message
whose context is the identifier (the program looks translations up by it) and whose msgid is the English text.
A text that a count decides, `TResourceString name("id", "%d file", "%d files")`, becomes a message with a
msgid_plural and one msgstr per plural form.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "src"
TARGET = ROOT / "resources" / "Lang" / "qorvane.pot"

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
# An identifier right after "(" or "{", then the English text as one or more adjacent literals (and its plural
# likewise), then ")" or "}".
TEXT = LITERAL + r'(?:\s*' + LITERAL + r')*'
DECLARATION = re.compile(
    r'[({]\s*"(?P<id>[a-z][a-z0-9_]*(?:\.[a-z0-9_]+(?:\[\d+\])?)+)"\s*,\s*(?P<text>' + TEXT +
    r')(?:\s*,\s*(?P<plural>' + TEXT + r'))?\s*[)}]')
# The tag picker declares its descriptions through a macro that builds the identifier from the tag's name.
TAG_DESCRIPTION = re.compile(r'QORV_TAG_TEXT\(\s*(?P<name>\w+)\s*,\s*(?P<text>' + LITERAL + r'(?:\s*' + LITERAL +
                             r')*)\s*\)')
TAG_DESCRIPTION_PREFIX = "inserttagu.tagdescription"
PRINTF = re.compile(r'%[-+ 0#]*\d*(?:\.\d+)?[sdiuxXfgc]')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\", "?": "?"}


def decode(literals):
    """The text of adjacent C++ string literals."""
    out = []
    for literal in re.findall(LITERAL, literals):
        body = literal[1:-1]
        i = 0
        while i < len(body):
            if body[i] != "\\":
                out.append(body[i])
                i += 1
                continue
            c = body[i + 1]
            if c in ESCAPES:
                out.append(ESCAPES[c])
                i += 2
            elif c == "x":
                digits = re.match(r"[0-9a-fA-F]+", body[i + 2:]).group(0)
                out.append(chr(int(digits, 16)))
                i += 2 + len(digits)
            else:
                sys.exit(f"make-pot: unsupported escape \\{c} in {literal}")
    return "".join(out)


def po_string(keyword, text):
    """One PO field; a text with line breaks is split after each of them, as gettext's tools do."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    pieces = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    if len(pieces) <= 1:
        return f'{keyword} "{pieces[0] if pieces else ""}"\n'
    return f'{keyword} ""\n' + "".join(f'"{piece}"\n' for piece in pieces)


def without_comments(source):
    """Source with every comment blanked out and its line breaks kept, so that line numbers stay right."""
    def blank(match):
        text = match.group(0)
        return text if text[0] in "\"'" else re.sub(r"[^\n]", " ", text)
    return re.sub(LITERAL + r"|'(?:[^'\\\n]|\\.[^'\n]*)'|//[^\n]*|/\*.*?\*/", blank, source, flags=re.S)


def version():
    match = re.search(r"project\(Qorvane VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())
    return match.group(1) if match else "unknown"


def main():
    messages = []
    seen = {}
    for path in sorted(SOURCES.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        source = without_comments(path.read_text(encoding="utf-8"))
        found = [(m.start(), m.group("id"), m.group("text"), m.group("plural") or "")
                 for m in DECLARATION.finditer(source)]
        found += [(m.start(), TAG_DESCRIPTION_PREFIX + m.group("name"), m.group("text"), "")
                  for m in TAG_DESCRIPTION.finditer(source)]
        for start, ident, text, plural in sorted(found):
            where = f"{path.relative_to(ROOT)}:{source.count(chr(10), 0, start) + 1}"
            if ident in seen:
                sys.exit(f"make-pot: {ident} is declared twice ({seen[ident]} and {where})")
            seen[ident] = where
            messages.append((where, ident, decode(text), decode(plural)))

    out = [
        "# Template of the translatable texts of Qorvane; scripts/make-pot.py writes it from the sources.\n",
        "#, fuzzy\n",
        'msgid ""\n',
        'msgstr ""\n',
        f'"Project-Id-Version: Qorvane {version()}\\n"\n',
        '"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"\n',
        '"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n"\n',
        '"Language-Team: LANGUAGE <LL@li.org>\\n"\n',
        '"Language: \\n"\n',
        '"MIME-Version: 1.0\\n"\n',
        '"Content-Type: text/plain; charset=UTF-8\\n"\n',
        '"Content-Transfer-Encoding: 8bit\\n"\n',
        '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"\n',
    ]
    for where, ident, text, plural in messages:
        out.append("\n")
        out.append(f"#: {where}\n")
        if PRINTF.search(text + plural):
            out.append("#, c-format\n")
        out.append(po_string("msgctxt", ident))
        out.append(po_string("msgid", text))
        if plural:
            out.append(po_string("msgid_plural", plural))
            out.append('msgstr[0] ""\n')
            out.append('msgstr[1] ""\n')
        else:
            out.append('msgstr ""\n')
    TARGET.parent.mkdir(parents=True, exist_ok=True)
    TARGET.write_text("".join(out), encoding="utf-8")
    print(f"make-pot: {len(messages)} texts written to {TARGET.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
