#!/usr/bin/env python3
"""Every place in the program's code that turns text into a number, held against one list.

An input has one rule (the field's or the cell's); a second reading of the same text by
another rule gives a figure the user never entered. This check finds every call that reads
a number (or a date) out of text in the program's code (every C++ file outside tests/,
bench/ and the build trees) and fails on a call whose file, function and kind of call the
allow list (text_readers_allowed.txt beside this script) does not name, and on an entry of
the list that names nothing any more, so the list stays short and true.

  text_readers.py <source root> [<allow list>]   check (exit 1 on a fault)
  text_readers.py --list <source root>           print every call found, grouped
  text_readers.py --self-test                    the check against a small tree of its own

Reading C++ without a compiler: comments and the insides of literals are blanked first;
the enclosing function is found from the braces (a function's body is a brace block at
namespace or class level whose head ends with its parameter list); a call of a
conversion that also takes a number (CInt, CLng, CSng, CDbl) counts when its argument is
text or cannot be told to be a number; a stream's ">>" counts. Format of a text, which
reads a numeric text to format it, is not counted: its argument cannot be told from a number
without a compiler. A member function of another class with a reader's name is not counted.
"""
import os
import re
import sys

PRODUCT_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc', '.cxx')
SKIPPED_TOP = {'tests', 'bench', 'docs', 'help', 'sample-data', 'scripts'}

# Functions that read a number or a date out of text: the runtime's (platform/basic), the
# program's own lenient and strict readers, the C and C++ libraries'.
FREE_READERS = [
    'ParseNumber', 'Val', 'TryParseNumeric', 'ReadNumberEntry', 'ReadInputsField', 'ReadInputsNumber',
    'LeadingNumber', 'Date2Num', 'DateValue', 'TimeValue', 'CDate', 'TryParseDate',
    'stod', 'stof', 'stold', 'stoi', 'stol', 'stoll', 'stoul', 'stoull',
    'strtod', 'strtof', 'strtold', 'strtol', 'strtoll', 'strtoul', 'strtoull',
    'atof', 'atoi', 'atol', 'atoll', 'from_chars', 'sscanf', 'fscanf', 'scanf', 'vsscanf',
]
# The runtime's conversions that take a number or a text: only the text counts.
TEXT_OR_NUMBER = ['CInt', 'CLng', 'CSng', 'CDbl']
# Qt's readers (QString, QStringView, QByteArray, QLocale, QVariant).
MEMBER_READERS = ['toDouble', 'toFloat', 'toInt', 'toUInt', 'toLong', 'toULong', 'toShort',
                  'toUShort', 'toLongLong', 'toULongLong']

KEYWORDS_BEFORE_CALL = {'return', 'else', 'case', 'throw', 'co_return', 'co_yield', 'and',
                        'or', 'not', 'do', 'sizeof', 'decltype', 'noexcept', 'new', 'delete'}
TEXT_TYPES = {'String', 'string', 'string_view', 'QString', 'QStringView', 'QByteArray',
              'QLatin1String', 'char', 'Variant', 'QVariant'}
NUMBER_TYPES = {'Double', 'Single', 'Integer', 'Long', 'double', 'float', 'int', 'long',
                'short', 'unsigned', 'size_t', 'int64_t', 'int32_t', 'uint32_t',
                'uint64_t', 'int16_t', 'uint16_t', 'ptrdiff_t', 'bool', 'Currency'}
# Calls in an argument that give text.
TEXT_CALLS = re.compile(r'\b(Format|Mid|Left|Right|Trim|LTrim|RTrim|UCase|LCase|CStr|Str|Text\w*|'
                        r'\w*Text|Window|SheetName|Get|Value|Caption|Replace|Space|Chr|String)\s*\(')
NUMBER_CALLS = re.compile(r'\b(NumberRC|Number\w*|\w*Number|Int|Fix|Abs|Round|Sgn|Len|Count|size|'
                          r'static_cast|std::(floor|ceil|round|lround|fabs|clamp|min|max)|'
                          r'floor|ceil|round|fabs|clamp|min|max)\s*[(<]')


ANY_READER = re.compile(r'\b(' + '|'.join(FREE_READERS + TEXT_OR_NUMBER + MEMBER_READERS) + r')\s*\(|stream|\bcin\b')


def blank_literals_and_comments(src):
    """The source with comments removed and the insides of string and character literals
    blanked (newlines kept, so line numbers stay)."""
    out = []
    i, n = 0, len(src)
    special = re.compile(r"[/\"'R]")
    while i < n:
        m = special.search(src, i)
        if not m:
            out.append(src[i:])
            break
        if m.start() > i:
            out.append(src[i:m.start()])
            i = m.start()
        c = src[i]
        if c == '/' and i + 1 < n and src[i + 1] == '/':
            j = src.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif c == '/' and i + 1 < n and src[i + 1] == '*':
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', src[i:j]))
            i = j
        elif c == 'R' and i + 1 < n and src[i + 1] == '"' and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', src[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = src.find(')' + m.group(1) + '"', i + m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            body = src[i:end]
            out.append('R""' + re.sub(r'[^\n]', ' ', body[3:]))
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and src[i - 1].isalnum())):
            # A character literal; a digit separator (1'000) follows a digit and is skipped.
            j = i + 1
            while j < n and src[j] != c and src[j] != '\n':
                j += 2 if src[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * max(0, j - i - 2) + (c if j - i >= 2 else ''))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def matching_paren(text, open_at):
    depth = 0
    for k in range(open_at, len(text)):
        if text[k] == '(':
            depth += 1
        elif text[k] == ')':
            depth -= 1
            if depth == 0:
                return k
    return len(text) - 1


FUNCTION_HEAD_END = re.compile(
    r'\)\s*(const|noexcept(\s*\([^)]*\))?|override|final|mutable|volatile|&|&&|\s)*'
    r'(->\s*[\w:<>,\s*&]+)?\s*$')


def function_name(head):
    """The name of the function whose head (the text before its body's brace) is given."""
    h = re.sub(r'^\s*template\s*<.*?>\s*', '', head, flags=re.S)
    # The name stands before the first "(" outside template brackets.
    depth = 0
    for k, ch in enumerate(h):
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth = max(0, depth - 1)
        elif ch == '(' and depth == 0:
            before = h[:k].rstrip()
            m = re.search(r'((?:[A-Za-z_]\w*(?:<[^<>]*>)?::)*~?(?:operator\s*\S+|[A-Za-z_]\w*))$', before)
            if m:
                name = re.sub(r'<[^<>]*>', '', m.group(1))
                return re.sub(r'\s+', '', name)
            return None
    return None


def scopes(text):
    """For each position, the function it lies in: a list of (start, end, name) of function
    bodies, found from the braces."""
    bodies = []
    stack = []  # entries: kind ('ns', 'class', 'func', 'other'), start, name
    head_start = 0
    i, n = 0, len(text)
    special = re.compile(r'[#{};:]')
    while i < n:
        m = special.search(text, i)
        if not m:
            break
        i = m.start()
        c = text[i]
        if c == '#' and (i == 0 or text[text.rfind('\n', 0, i) + 1:i].strip() == ''):
            # A preprocessor line (with its continuations) is no part of any head.
            j = i
            while True:
                e = text.find('\n', j)
                if e < 0:
                    e = n
                    break
                if text[e - 1] == '\\':
                    j = e + 1
                    continue
                break
            i = e
            if not stack or stack[-1][0] in ('ns', 'class'):
                head_start = i
            continue
        outer = not stack or stack[-1][0] in ('ns', 'class')
        if c == '{':
            if outer:
                head = text[head_start:i]
                stripped = re.sub(r'\s+', ' ', head).strip()
                if re.match(r'^(inline )?namespace\b', stripped) or re.match(r'^extern "', stripped):
                    stack.append(('ns', i, None))
                    head_start = i + 1
                elif re.search(r'\b(class|struct|union|enum)\b[^()=]*$', stripped) and '(' not in stripped.split(':')[0]:
                    m = re.search(r'\b(class|struct|union)\s+(?:\[\[.*?\]\]\s*)?([A-Za-z_]\w*)', stripped)
                    stack.append(('class', i, m.group(2) if m else None))
                    head_start = i + 1
                elif FUNCTION_HEAD_END.search(stripped) or (re.search(r'\)\s*:', stripped) and stripped.endswith(('}', ')'))):
                    name = function_name(stripped) or '?'
                    classes = [e[2] for e in stack if e[0] == 'class' and e[2]]
                    if classes:
                        name = '::'.join(classes) + '::' + name
                    stack.append(('func', i, name))
                else:
                    stack.append(('other', i, None))
            else:
                stack.append(('other', i, None))
        elif c == '}':
            if stack:
                kind, start, name = stack.pop()
                if kind == 'func':
                    bodies.append((start, i, name))
                if kind in ('ns', 'class', 'func') and (not stack or stack[-1][0] in ('ns', 'class')):
                    head_start = i + 1
        elif c == ';' and outer:
            head_start = i + 1
        elif c == ':' and outer and re.search(r'\b(public|private|protected)\s*$', text[head_start:i]):
            head_start = i + 1
        i += 1
    return bodies


def enclosing(bodies, pos):
    """The innermost function body holding pos (a function inside a local class counts as
    itself)."""
    best = None
    for start, end, name in bodies:
        if start < pos < end and (best is None or start > best[0]):
            best = (start, end, name)
    return best[2] if best else '(file scope)'


def declared_type(text, name, before):
    """The type the last declaration of `name` before `before` gives it: 'text', 'number'
    or None."""
    pattern = re.compile(r'([\w:<>]+)\s*(const\s*)?[&*]*\s*\b' + re.escape(name) + r'\s*(=|;|,|\)|\[|\{|\()')
    found = None
    for m in pattern.finditer(text, 0, before):
        found = m
    if not found:
        return None
    t = re.sub(r'^.*::', '', re.sub(r'<.*', '', found.group(1)))
    if t in TEXT_TYPES:
        return 'text'
    if t in NUMBER_TYPES:
        return 'number'
    if t == 'auto' and found.group(3) == '=':
        end = text.find(';', found.end())
        return argument_kind(text, text[found.end():end], found.start())
    return None


def argument_kind(text, arg, pos):
    a = arg.strip()
    if '"' in a or TEXT_CALLS.search(a):
        return 'text'
    if re.fullmatch(r'[-+]?[\d.]+[eE]?[-+]?\d*[fFlLuU]*', a) or NUMBER_CALLS.search(a):
        return 'number'
    if re.search(r'[-*/]', re.sub(r'\[[^\]]*\]', '', re.sub(r'->', '.', a))):
        return 'number'
    m = re.fullmatch(r'([A-Za-z_]\w*)(\[[^\]]*\])*(\s*(\.|->)\s*([A-Za-z_]\w*)(\(\))?)*', a)
    if m:
        last = re.findall(r'[A-Za-z_]\w*', re.sub(r'\[[^\]]*\]', '', a))
        if len(last) > 1:
            member = last[-1]
            if re.search(r'text|label|name|entry|string|caption', member, re.I):
                return 'text'
            if re.search(r'number|value|count|row|col|width|height|size|index|year|pool|period', member, re.I):
                return 'number'
            return None
        return declared_type(text, m.group(1), pos)
    return None


def find_calls(text):
    """Every call found: (position, call name, argument shown)."""
    calls = []
    names = '|'.join(FREE_READERS + TEXT_OR_NUMBER)
    for m in re.finditer(r'(?<![\w.>:])((?:[A-Za-z_]\w*\s*::\s*|::\s*)*)(' + names + r')\s*\(', text):
        name = m.group(2)
        qualifier = re.findall(r'([A-Za-z_]\w*)\s*::', m.group(1))
        if qualifier and qualifier[-1] not in ('tw', 'std'):
            continue  # another class's member of the same name
        before = text[max(0, m.start() - 300):m.start()].rstrip()
        prev = re.search(r'([A-Za-z_]\w*)\s*$', before)
        if prev and prev.group(1) not in KEYWORDS_BEFORE_CALL:
            continue  # a declaration or definition (a type before the name)
        if before.endswith(('&', '*')) and re.search(r'[\w>]\s*[&*]$', before) and re.search(r'\b(const|String|char|Double|Integer|Long|Single)\s*[&*]$', before):
            continue
        open_at = m.end() - 1
        close = matching_paren(text, open_at)
        arg = text[open_at + 1:close]
        if name in TEXT_OR_NUMBER:
            inner = re.search(r'(?<![\w.>])(' + '|'.join(FREE_READERS) + r')\s*\(', arg)
            if inner:
                continue  # the inner reader is the call that counts
            if argument_kind(text, arg, m.start()) == 'number':
                continue
        calls.append((m.start(), name, re.sub(r'\s+', ' ', arg).strip()))
    for m in re.finditer(r'(\.|->)\s*(' + '|'.join(MEMBER_READERS) + r')\s*\(', text):
        calls.append((m.start(2), m.group(2), ''))
    # Reading a number from a stream: a string stream's >> into anything.
    kinds = r'\b(?:std\s*::\s*)?(?:istringstream|stringstream|istream|ifstream|fstream|iostream)'
    streams = set(re.findall(kinds + r'\s*&?\s*([A-Za-z_]\w*)', text)) | {'cin'}
    for s in streams:
        for m in re.finditer(r'(?<![\w.])(?:std\s*::\s*)?' + re.escape(s) + r'\s*>>', text):
            calls.append((m.start(), 'stream>>', ''))
    for m in re.finditer(kinds + r'\s*[({][^)}]*[)}]\s*>>', text):
        calls.append((m.start(), 'stream>>', ''))
    return calls


def product_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel == '.':
            dirnames[:] = [d for d in dirnames if d not in SKIPPED_TOP and not d.startswith(('.', 'build'))]
        else:
            dirnames[:] = [d for d in dirnames if not d.startswith('.')]
        dirnames.sort()
        for f in sorted(filenames):
            if f.endswith(PRODUCT_SUFFIXES):
                yield os.path.join(rel, f).replace(os.sep, '/') if rel != '.' else f


def scan(root):
    """Every call: list of (file, line, function, call, argument)."""
    found = []
    for rel in product_files(root):
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as fh:
            src = fh.read()
        if not ANY_READER.search(src):
            continue
        text = blank_literals_and_comments(src)
        calls = find_calls(text)
        if not calls:
            continue
        bodies = scopes(text)
        for pos, name, arg in sorted(calls):
            line = text.count('\n', 0, pos) + 1
            found.append((rel, line, enclosing(bodies, pos), name, arg))
    return found


def read_allowed(path):
    """The allow list: one entry a line, "file | function | calls | input | why"."""
    entries = []
    problems = []
    with open(path, encoding='utf-8') as fh:
        for number, raw in enumerate(fh, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            if len(parts) != 5 or not all(parts):
                problems.append(f'{path}:{number}: an entry is "file | function | calls | input it reads | '
                                f'why it is not a second reader", each part given')
                continue
            calls = {c.strip() for c in parts[2].split(',') if c.strip()}
            entries.append({'line': number, 'file': parts[0], 'function': parts[1], 'calls': calls,
                            'used': set()})
    return entries, problems


def check(root, allowed_path):
    found = scan(root)
    entries, problems = read_allowed(allowed_path)
    index = {}
    for e in entries:
        key = (e['file'], e['function'])
        if key in index:
            problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} | {e["function"]} is listed twice')
        index[key] = e
    for rel, line, func, name, arg in found:
        e = index.get((rel, func))
        shown = f'{name}({arg})' if arg else name
        if e is None or name not in e['calls']:
            problems.append(f'{rel}:{line}: {shown} in {func}: a text read as a number that the allow '
                            f'list does not name ({os.path.basename(allowed_path)}): read it by its '
                            f"field's or cell's rule, or list the place with the input it reads")
        else:
            e['used'].add(name)
    for e in entries:
        for c in sorted(e['calls'] - e['used']):
            problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} | {e["function"]} | {c}: the allow list '
                            f'names a call that is no longer there; take it off the list')
    return found, entries, problems


def self_test():
    """The check against a small tree of its own: a call outside the list is named by file,
    line and call; a listed call passes; a stale entry fails; numbers given to CInt pass."""
    import tempfile
    source = (
        '#include "x.h"\n'
        'namespace tw {\n'
        'namespace {\n'
        '// ParseNumber(comment) is no call\n'
        'Integer Listed(const String& text) { return CInt(ParseNumber(text)); }\n'
        '}  // namespace\n'
        'class Screen {\n'
        ' public:\n'
        '  Double Typed(const String& entry) const {\n'
        '    const char* shown = "Val(in a literal)";\n'
        '    Double n = 3.5;\n'
        '    Integer k = CInt(n) + CInt(n * 2);\n'
        '    std::istringstream in(entry);\n'
        '    in >> n;\n'
        '    return tw::Val(entry) + k + Helper::Val(entry);\n'
        '  }\n'
        '};\n'
        'Screen::Screen(int a) : a_(a), b_{a} {\n'
        '  String label = "7";\n'
        '  a_ = CInt(label) + std::stoi(label);\n'
        '}\n'
        '}  // namespace tw\n')
    with tempfile.TemporaryDirectory(prefix='tw_text_readers_') as root:
        os.makedirs(os.path.join(root, 'core'))
        os.makedirs(os.path.join(root, 'tests'))
        with open(os.path.join(root, 'core', 'a.cpp'), 'w') as fh:
            fh.write(source)
        with open(os.path.join(root, 'tests', 'b.cpp'), 'w') as fh:
            fh.write('void T() { Val("1"); }\n')
        allowed = os.path.join(root, 'allowed.txt')
        with open(allowed, 'w') as fh:
            fh.write('# comment\n'
                     'core/a.cpp | Listed | ParseNumber | a label | the program wrote it\n'
                     'core/a.cpp | Screen::Screen | CInt, stoi, Val | a label | the program wrote it\n'
                     'core/a.cpp | Gone | Val | a label | the program wrote it\n')
        found, _, problems = check(root, allowed)
        calls = sorted((rel, line, func, name) for rel, line, func, name, _ in found)
        expected = [('core/a.cpp', 5, 'Listed', 'ParseNumber'), ('core/a.cpp', 14, 'Screen::Typed', 'stream>>'),
                    ('core/a.cpp', 15, 'Screen::Typed', 'Val'), ('core/a.cpp', 20, 'Screen::Screen', 'CInt'),
                    ('core/a.cpp', 20, 'Screen::Screen', 'stoi')]
        faults = []
        if calls != expected:
            faults.append(f'found {calls}, expected {expected}')
        if not any(p.startswith('core/a.cpp:15: Val(entry) in Screen::Typed') for p in problems):
            faults.append('the unlisted call is not named by file, line and call')
        if not any('| Screen::Screen | Val: the allow list names a call that is no longer there' in p for p in problems):
            faults.append('a listed call that is not there is not named')
        if not any('| Gone | Val: the allow list names a call that is no longer there' in p for p in problems):
            faults.append('a stale entry is not named')
        if not any(p.startswith('core/a.cpp:14: stream>> in Screen::Typed') for p in problems):
            faults.append('a stream read into a number is not named')
        if len(problems) != 4:
            faults.append(f'{len(problems)} faults, expected 4: {problems}')
    for f in faults:
        print('self test: ' + f)
    print('text readers self test: ' + ('failed' if faults else 'passed'))
    return 1 if faults else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == '--self-test':
        return self_test()
    if len(argv) >= 2 and argv[1] == '--list':
        root = argv[2] if len(argv) > 2 else '.'
        grouped = {}
        for rel, line, func, name, arg in scan(root):
            grouped.setdefault((rel, func), []).append((line, name, arg))
        for (rel, func), calls in grouped.items():
            names = ', '.join(sorted({c[1] for c in calls}))
            print(f'{rel} | {func} | {names}')
            for line, name, arg in calls:
                print(f'    {line}: {name}({arg})')
        return 0
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    allowed = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         'text_readers_allowed.txt')
    found, entries, problems = check(root, allowed)
    for p in problems:
        print(p)
    if problems:
        print(f'text readers: {len(problems)} fault(s) among {len(found)} calls in {len(entries)} listed places')
        return 1
    print(f'text readers: {len(found)} calls, each in one of the {len(entries)} listed places')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
