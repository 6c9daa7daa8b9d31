"""Reading ids out of the sources: named constants resolved as the compiler would find them (the
file, its own header and what they include; for X::kName the file that declares X), and the
small scanning helpers the id checks share (comments and literals blanked, brackets matched,
top-level commas split)."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

DEFINITION = re.compile(r"\b(k\w+)\s*(?:=|\{)\s*((?:\w+::)*k\w+|\d+)\s*[;,}]")
# A constant of any value: "kName = value;", "kName { value }", and the arrays
# "kName[] = { ... }" and "std::array<T, N> kName = { ... }" / "{{ ... }}".
VALUE_DEFINITION = re.compile(r"\b(k[A-Z]\w*|[A-Z][A-Z0-9]*_[A-Z0-9_]+)\s*((?:\[[^\]]*\]\s*)*)\s*(=(?!=)\s*\{?|\{)")
CONSTANT_NAME = re.compile(r"k[A-Z]\w*|[A-Z][A-Z0-9]*_[A-Z0-9_]+")
INCLUDE = re.compile(r'#include\s+"([^"]+)"')
OWNER = r"\b(?:class|struct|namespace)\s+{}\b"


def read(path, cache={}):
    if path not in cache:
        cache[path] = path.read_text(encoding="utf-8", errors="replace")
    return cache[path]


def stripped(path, cache={}):
    if path not in cache:
        cache[path] = strip_code(read(path))
    return cache[path]


LITERAL = re.compile(r"//[^\n]*|/\*.*?\*/|(?<![\w])R\"([^(\s]*)\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|"
                     r"(?<![\w])'(?:\\.|[^'\\\n])*'", re.S)


def strip_code(text):
    """The source with comments blanked and string and character literals emptied; line breaks
    stay, so offsets keep their line numbers."""
    def blank(match):
        token = match.group(0)
        inner = re.sub(r"[^\n]", " ", token)
        if token.startswith(("//", "/*")):
            return inner
        quote = '"' if token[0] in 'R"' else "'"
        return quote + inner[2:] + quote if len(token) >= 2 else token
    return LITERAL.sub(blank, text)


def matching(text, start):
    """The offset after the bracket that closes the one at `start`, or None."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    for i in range(start, len(text)):
        c = text[i]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if not stack or stack.pop() != c:
                return None
            if not stack:
                return i + 1
    return None


def split_top(text):
    """The comma-separated parts of `text` outside brackets and template arguments."""
    parts, depth, angle, current = [], 0, 0, []
    for index, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "<" and depth == 0 and index > 0 and (text[index - 1].isalnum() or text[index - 1] == "_") \
                and re.match(r"<[\w:\s,<>*&]*>", text[index:]):
            angle += 1
        elif c == ">" and angle > 0 and depth == 0:
            angle -= 1
        if c == "," and depth == 0 and angle == 0:
            parts.append("".join(current).strip())
            current = []
            continue
        current.append(c)
    tail = "".join(current).strip()
    if tail or parts:
        parts.append(tail)
    return parts


def definitions(path, cache={}):
    """The file's constants defined as an integer or as another constant."""
    if path not in cache:
        found = {}
        for name, value in DEFINITION.findall(read(path)):
            found.setdefault(name, value)
        cache[path] = found
    return cache[path]


def value_definitions(path, cache={}):
    """The file's constants (and enumerators) with their values as written: one expression, or
    the elements of an array (an array of records keeps each record's braces)."""
    if path not in cache:
        text = stripped(path)
        found = {}
        for match in VALUE_DEFINITION.finditer(text):
            name, array, opener = match.groups()
            if name in found:
                continue
            head = text[max(0, match.start() - 80):match.start()]
            if opener.endswith("{"):
                closing = matching(text, match.end() - 1)
                if closing is None:
                    continue
                inner = text[match.end():closing - 1].strip()
                # std::array's double braces.
                if "std::array" in head and inner.startswith("{") and matching(inner, 0) == len(inner):
                    inner = inner[1:-1]
                found[name] = split_top(inner)
            else:
                end = re.compile(r"[;}]").search(text, match.end())
                if end is None:
                    continue
                value = split_top(text[match.end():end.start()])
                if value:
                    found[name] = value[:1]
        cache[path] = found
    return cache[path]


def includes(path, depth=4):
    """The file, its own header and what they include, nearest first."""
    seen, order, frontier = set(), [], [path, path.with_suffix(".h")]
    for _ in range(depth):
        following = []
        for file in frontier:
            if file in seen or not file.is_file():
                continue
            seen.add(file)
            order.append(file)
            following += [SRC / name for name in INCLUDE.findall(read(file))]
        frontier = following
    return order


def owners(name, files, cache={}):
    """The headers that declare a class, struct or namespace of this name."""
    if name not in cache:
        pattern = re.compile(OWNER.format(re.escape(name)))
        cache[name] = [file for file in files if file.suffix == ".h" and name in read(file)
                       and pattern.search(read(file))]
    return cache[name]


def places(token, path, files):
    """Where a constant named `token` can be defined, nearest first."""
    *scope, _ = token.split("::")
    return owners(scope[-1], files) if scope and scope[-1] != "std" else includes(path)


def literal_value(literal):
    """The value of a C++ integer literal, perhaps negated: decimal, hexadecimal, binary or
    octal (a leading 0), with digit separators and suffixes."""
    text = literal.replace("'", "").rstrip("uUlLzZ")
    digits = text.removeprefix("-")
    value = int(digits, 8) if re.fullmatch(r"0[0-7]+", digits) else int(digits, 0)
    return -value if digits != text else value


def resolve(token, path, files):
    """The integer a constant (or an integer literal) stands for, or None."""
    if token.isdigit():
        return literal_value(token)
    name = token.split("::")[-1]
    for place in places(token, path, files):
        value = definitions(place).get(name)
        if value is not None:
            # A constant defined as another constant resolves where it is defined.
            return literal_value(value) if value.isdigit() else resolve(value, place, files)
    return None


def resolve_values(token, path, files):
    """The values of a constant or constant array as written, with the file that defines
    them, or None when no constant of that name is in reach."""
    name = token.split("::")[-1]
    if not CONSTANT_NAME.fullmatch(name):
        return None
    for place in places(token, path, files):
        values = value_definitions(place).get(name)
        if values is not None:
            return values, place
    return None
