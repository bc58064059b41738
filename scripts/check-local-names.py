#!/usr/bin/env python3
"""Fails when a file-local name repeats within one target that compiles in
unity batches.

The files of a batch share one translation unit (cmake/BuildSpeed.cmake), so
two files of the same target that each define a name of their own under the
same spelling compile apart but not together; and which files share a batch
changes whenever a file is added or removed. Every file-local name is
therefore checked against the whole target, not against its current batch.

A file-local name is one declared at namespace scope of a source file
  - inside an anonymous namespace (constants, variables, functions, types,
    type aliases and the enumerators of an unscoped enum), or
  - with `static`, or
  - as a `const`/`constexpr` variable that is neither `extern` nor `inline`
    (such a variable has internal linkage in C++).
A type alias may repeat one of another file that names the same type (C++
allows the redeclaration). Operators and Google Test's PrintTo are left out: they overload on their
operands' types. So are macros' uses (tests).

The listing gives one target a line as `name<TAB>folder<TAB>sources`
(sources separated by `;`, relative ones taken from the folder), as the
build writes it. Every fault is printed as `path:line: ...`
naming the other file; the exit status is 1 when there is one, 0 otherwise.
"""

import argparse
import os
import re
import sys

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "alignas", "auto", "bool", "char", "class", "const", "consteval", "constexpr", "constinit",
    "decltype", "double", "enum", "explicit", "extern", "float", "friend", "inline", "int", "long",
    "mutable", "noexcept", "short", "signed", "static", "struct", "template", "thread_local",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "override", "final",
    "requires", "typedef", "namespace", "operator", "return", "nullptr", "true", "false", "sizeof",
}


def strip_code(text):
    """The text with comments, string and character literals and preprocessor
    lines blanked out, newlines kept, so positions still give line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A directive runs to the end of the line, continued by backslashes.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            closing = ")" + raw.group(1) + '"'
            end = text.find(closing, i + raw.end())
            end = n if end < 0 else end + len(closing)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
            continue
        if c in "\"'":
            # A digit separator (1'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out)


def drop_templates(text):
    """The text without its template argument lists, so that commas and
    parentheses inside them do not count. A `<` counts as an opening bracket
    after an identifier or `template`."""
    out = []
    depth = 0
    i = 0
    while i < len(text):
        c = text[i]
        if c == "<" and (depth or re.search(r"[\w>]\s*$", "".join(out[-40:]))) and not text.startswith("<<", i):
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif not depth:
            out.append(c)
        i += 1
    return "".join(out)


def split_top(text, separator):
    """The text split at the separators outside brackets of every kind."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == separator and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def declared_names(head, local_scope):
    """The file-local names a declaration at namespace scope introduces: the
    text before its `;` or its body's `{`. `local_scope` tells whether the
    declaration sits in an anonymous namespace."""
    text = " ".join(head.split())
    text = re.sub(r"^(template\s*<.*?>\s*)+", "", text) if text.startswith("template") else text
    text = re.sub(r"\[\[.*?\]\]", " ", text).strip()
    if not text or text.startswith(("using namespace", "namespace", "extern ", "static_assert", "friend ")):
        return []
    # A macro's use (a test, a test suite's instantiation) declares what the
    # macro makes of it, not a name of the file.
    if re.match(r"[A-Z][A-Z0-9_]*\s*\(", text):
        return []
    if text.startswith("using "):
        alias = re.match(r"using\s+(\w+)\s*=\s*(.*)", text)
        return [(alias.group(1), alias.group(2).replace(" ", ""))] if alias and local_scope else []
    if text.startswith("typedef "):
        return [(IDENTIFIER.findall(text)[-1], None)] if local_scope else []
    is_static = re.match(r"(\w+\s+)*static\b", text) is not None
    words = set(IDENTIFIER.findall(text.split("=")[0].split("(")[0]))
    if not (local_scope or is_static or ({"const", "constexpr"} & words and "inline" not in words)):
        return []
    kind = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:enum\s+(?:class|struct)\s+|enum\s+|struct\s+|class\s+|union\s+)(\w+)", text)
    if kind:
        # A type declared by itself; a variable of a type declared in the same
        # breath (`struct {..} name;`) is not looked at.
        return [(kind.group(1), None)] if re.fullmatch(r".*?(enum|struct|class|union)\s+(class\s+|struct\s+)?\w+\s*(:.*)?(final)?\s*", text) else []
    names = []
    body = drop_templates(text)
    for declarator in split_top(body, ","):
        declarator = split_top(declarator, "=")[0]
        before_call = re.split(r"[({\[]", declarator, maxsplit=1)[0]
        if re.search(r"\b(operator|PrintTo)\b", before_call) or "(" in declarator and re.search(r"\(\s*[*&]", declarator):
            continue
        found = [w for w in IDENTIFIER.findall(before_call) if w not in KEYWORDS]
        if found and not before_call.rstrip().endswith("::"):
            name = found[-1]
            # A qualified name defines something declared elsewhere.
            if not re.search(r"::\s*" + re.escape(name) + r"\s*$", before_call.rstrip()):
                names.append((name, None))
    return names


def scan(path):
    """name -> (line, alias) of each file-local name a source file defines, at
    its first place; alias is what a type alias names, None for the rest."""
    with open(path, encoding="utf-8", errors="replace") as source:
        code = strip_code(source.read())
    found = {}

    def add(name, position, alias=None):
        if name not in found:
            found[name] = (code.count("\n", 0, position) + 1, alias)

    # Each open brace's kind: "anon", "named" (a namespace), or "other".
    stack = []
    head_start = 0
    initializer_open = False
    i = 0
    while i < len(code):
        c = code[i]
        at_namespace_scope = all(kind != "other" for kind in stack)
        local = "anon" in stack
        if c == "{":
            if at_namespace_scope:
                head = code[head_start:i]
                flat = " ".join(head.split())
                if re.fullmatch(r"(inline\s+)?namespace", flat):
                    stack.append("anon")
                elif re.fullmatch(r"(inline\s+)?namespace\s+[\w:]+", flat) or re.fullmatch(r'extern\s*"\s*"', flat):
                    stack.append("named")
                elif initializer_open:
                    stack.append("other")
                    i += 1
                    continue
                else:
                    start = head_start + len(head) - len(head.lstrip())
                    for name, alias in declared_names(head, local):
                        add(name, start, alias)
                    # An unscoped enum's enumerators belong to the enclosing scope.
                    enum = re.match(r"(?:\w+\s+)*enum\s+(?!class|struct)\w*", flat)
                    if enum and local:
                        close = code.find("}", i)
                        for entry in split_top(code[i + 1:close], ","):
                            named = IDENTIFIER.match(entry.strip())
                            if named:
                                offset = code[i + 1:close].find(entry) + entry.find(named.group(0))
                                add(named.group(0), i + 1 + offset)
                    stack.append("other")
                    # A brace that opens a variable's value leaves the rest
                    # of the declaration (up to its `;`) to skip.
                    initializer_open = not re.search(
                        r"\)\s*(const|noexcept|override|final|mutable|->[^=]*|\s)*$|\b(struct|class|union|enum)\b[^=(]*$",
                        drop_templates(flat))
            else:
                stack.append("other")
            head_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            head_start = i + 1
        elif c == ";" and at_namespace_scope and initializer_open:
            initializer_open = False
            head_start = i + 1
        elif c == ";" and at_namespace_scope:
            head = code[head_start:i]
            start = head_start + len(head) - len(head.lstrip())
            for name, alias in declared_names(head, local):
                add(name, start, alias)
            head_start = i + 1
        elif c == ";":
            pass
        i += 1
        # A declaration that ends in a body ends there: `struct A {..};` and
        # `int f() {..}` leave no head behind.
        if c == "}" and all(kind != "other" for kind in stack) and not initializer_open:
            rest = re.match(r"\s*;", code[i:])
            if rest:
                i += rest.end()
                head_start = i
    return found


def read_listing(listing_path):
    targets = []
    with open(listing_path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                raise ValueError(f"{listing_path}:{number}: expected name, folder and sources separated by tabs")
            name, folder, sources = fields
            files = [os.path.join(folder, s) for s in sources.split(";") if s.endswith((".cpp", ".cc", ".cxx"))]
            for path in files:
                if not os.path.isfile(path):
                    raise ValueError(f"{listing_path}:{number}: {path} does not exist (configure again)")
            targets.append((name, files))
    return targets


def check(targets):
    faults = []
    for target, sources in targets:
        first = {}
        for source in sorted(set(sources)):
            for name, (line, alias) in sorted(scan(source).items(), key=lambda item: item[1]):
                if name in first:
                    other, other_line, other_alias = first[name]
                    # Declaring the same alias again is allowed.
                    if alias is not None and alias == other_alias:
                        continue
                    faults.append(
                        f"{source}:{line}: file-local name {name} repeats {other}:{other_line}"
                        f" in target {target} (unity batches may put the two files together)"
                    )
                else:
                    first[name] = (source, line, alias)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("listing", help="the targets' sources, one target a line, as the build writes them")
    arguments = parser.parse_args()
    try:
        targets = read_listing(arguments.listing)
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    faults = check(targets)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
