#!/usr/bin/env python3
"""Every place in the program's code that turns text into a number, held against one list.

An input has one rule (the field's or the cell's); a second reading of the same text by
another rule gives a figure the user never entered. This check finds every call that reads
a number (or a date) out of text in the program's code (every C++ file outside tests/,
bench/ and the build trees) and holds the calls of each kind in each function against the
allow list (text_readers_allowed.txt beside this script): a call of a kind the list does
not name in that file and function fails it, and so does one call more (or fewer) of a
kind than the list counts there, so a second reading added beside a listed one is seen.

What it counts as reading text:
  - the runtime's, the program's and the libraries' readers (FREE_READERS: "::strtod" and
    "std::strtod" alike, the wide wcstod ...), CInt, CLng, CSng and CDbl of a text or of
    anything it cannot tell to be a number (a member, a call), Qt's toDouble/toInt ...,
    a QVariant's value<double>() and qvariant_cast<int>() (of a number type), a string
    stream's or a QTextStream's ">>";
  - any of those readers bound rather than called: a function pointer, a std::function,
    an algorithm's argument (= ParseNumber, = &tw::ParseNumber, &QString::toDouble), counted
    as a call of its kind;
  - the grid's reading of an entry: WorkbookGrid's SetEntryRC, UserEdit, UserPaste and
    PasteFromClipboard (each stores the text as a typed entry, a number where its reader
    ParsePlainNumber takes it), and NumberRC (a text cell read by the same reader) on a
    sheet a user types into: in the folder (and below) of a screen that installs an entry
    or paste check or a column rule on its grid (SetEntryCheck, SetPasteCheck,
    SetColumnRule), in the header and source of every program header those files include
    (a writer in workbook/export/ the screen hands its sheet to), and in the files and
    folders the list declares with a "sheet" line;
  - a hand-written digit loop (DIGIT_LOOP): c - '0', c - 48, c - 0x30, the same through a
    cast (c - static_cast<int>('0')) or a name given '0' (c - zero), QChar's digitValue(), a
    table of the ten digits searched for the character, a switch table of the digits
    (case '5': return 5;), and c & 0x0F in a function that steps a number by ten;
  - a stream made on the spot and read at once: *std::make_unique<QTextStream>(&t) >> d.

  text_readers.py <source root> [<allow list>]   check (exit 1 on a fault)
  text_readers.py --list <source root>           print every call found, grouped as the list
  text_readers.py --self-test                    the check against a small tree of its own

What it cannot see: a reader it has no name for (a new function that reads text by hand in
none of the digit spellings above, a library call not in the lists), NumberRC on a user's
sheet in a file that neither lies in the folder of a screen with an entry check or column
rule, nor is included by one, nor is named by a "sheet" line, a reader handed on under
another name (a pointer passed through a second variable or a template parameter), and a
digit masked out with & 0x0F outside any step by ten (a byte's bits look the same). Reading C++ without a compiler:
comments and the insides of literals are blanked first; the enclosing function is found
from the braces (a function's body is a brace block at namespace or class level whose
head ends with its parameter list); Format of a text, which reads a numeric text to
format it, is not counted: its argument cannot be told from a number without a compiler.
A member function of another class with a reader's name is not counted.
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
    'strtod', 'strtof', 'strtold', 'strtol', 'strtoll', 'strtoul', 'strtoull', 'strtoimax', 'strtoumax',
    'wcstod', 'wcstof', 'wcstold', 'wcstol', 'wcstoll', 'wcstoul', 'wcstoull', 'wcstoimax', 'wcstoumax',
    'atof', 'atoi', 'atol', 'atoll', 'from_chars', 'sscanf', 'fscanf', 'scanf', 'vsscanf',
    'swscanf', 'wscanf', 'vswscanf', '_wtof', '_wtoi', '_wtol', 'qstrtod',
    # the grid's own reading of a typed entry, and the program's cell rules that read text
    'ParsePlainNumber', 'ParseDateEntry', 'ReadDollarCell', 'DollarsOf', 'ReadSheetLinePoolCell',
    'ReadEnteredInputsField',
    # the workbook component's reading of a text written into a number cell
    'TextShowsNumber',
]
# WorkbookGrid's members that store a text as a typed entry (read as a number where the
# grid's reader takes it), and the one that reads a text cell as a number.
GRID_ENTRY_CALLS = ['SetEntryRC', 'UserEdit', 'UserPaste', 'PasteFromClipboard']
GRID_NUMBER_CALL = 'NumberRC'
# A screen whose grid takes typed entries installs one of these checks or rules on it.
ENTRY_CHECKS = re.compile(r'(\.|->)\s*(SetEntryCheck|SetPasteCheck|SetColumnRule)\s*\(')
# A character's digit value taken by hand: c - '0' (or L'0', u'0'), c - 48, c - 0x30, c ^ '0',
# c - static_cast<int>('0') (or (int)'0', int('0')), c - zero where zero was given '0' (or 48,
# 0x30), QChar's digitValue(), a table of the ten digits searched for the character
# ("0123456789".find(c), strchr(kDigits, c)), a switch whose case of a digit character
# gives that digit (case '5': return 5;), counted once a switch; and c & 0x0F (0xF, 15) or
# c ^ 48 (0x30) in a function that also steps a number by ten (v * 10), where the mask is a
# digit's value rather than the bits of a byte.
DIGIT_LOOP = 'digit-loop'

# The runtime's conversions that take a number or a text: only the text counts.
TEXT_OR_NUMBER = ['CInt', 'CLng', 'CSng', 'CDbl']
# Qt's readers (QString, QStringView, QByteArray, QLocale, QVariant).
MEMBER_READERS = ['toDouble', 'toFloat', 'toInt', 'toUInt', 'toLong', 'toULong', 'toShort',
                  'toUShort', 'toLongLong', 'toULongLong']
# A QVariant's value as a number (its text read where it holds one): v.value<double>(),
# qvariant_cast<int>(v). The kind is named as written, "value<double>", "qvariant_cast<int>".
NUMBER_TEMPLATE_ARGS = r'(?:double|float|int|long|short|unsigned|qreal|qint\w*|quint\w*|qlonglong|qulonglong|' \
                       r'std\s*::\s*\w*int\w*|\w*int\d+_t|size_t|Double|Single|Integer|Long|Currency)' \
                       r'(?:\s+(?:int|long|short|double))*'
VARIANT_READERS = re.compile(r'(?:(\.|->)\s*(value)|(?<![\w.>])(?:QVariant\s*::\s*)?(qvariant_cast|qvariant_value))'
                             r'\s*<\s*(' + NUMBER_TEMPLATE_ARGS + r')\s*>\s*\(')
# The streams a number is read from with ">>".
STREAM_KINDS = r'\b(?:std\s*::\s*)?(?:w?istringstream|w?stringstream|w?istream|w?ifstream|w?fstream|w?iostream|' \
               r'basic_\w*stream|QTextStream)'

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


ANY_READER = re.compile(r'\b(' + '|'.join(FREE_READERS + TEXT_OR_NUMBER + MEMBER_READERS + GRID_ENTRY_CALLS +
                                           [GRID_NUMBER_CALL]) + r')\b|[Ss]tream|\bcin\b|\'0\'|\b(48|0x30)\b|'
                        r'&\s*(0x0?[fF]|15)\b|digitValue|0123456789|value\s*<|qvariant_')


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
            return None  # a member: its type cannot be told from here, so the call counts
        return declared_type(text, m.group(1), pos)
    return None


def find_calls(text, src=None, user_sheet=False):
    """Every call found: (position, call name, argument shown). `src` is the text before
    blanking (for digit loops); `user_sheet` counts NumberRC (a sheet a user types into)."""
    calls = []
    names = '|'.join(FREE_READERS + TEXT_OR_NUMBER)
    # A qualifier is a name and "::" ("tw::", "std::", "::"); a keyword before "::" is none.
    keyword = r'(?!(?:' + '|'.join(sorted(KEYWORDS_BEFORE_CALL)) + r')\b)'
    qualified = r'(?<![\w.>:])((?:' + keyword + r'[A-Za-z_]\w*\s*::\s*|::\s*)*)(' + names + r')'
    for m in re.finditer(qualified + r'\s*\(', text):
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
    # A reader bound rather than called: a function pointer, a std::function, an algorithm's
    # argument (= &ParseNumber, std::function<...> f = std::stod, transform(..., Val)).
    for m in re.finditer(r'(?<![\w.>])(' + names + r')\b(?!\s*[(<\w])', text):
        before = text[max(0, m.start() - 300):m.start()].rstrip()
        q = re.search(r'(?:([A-Za-z_]\w*)\s*)?::$', before)
        if q:
            if q.group(1) and q.group(1) not in ('tw', 'std'):
                continue  # another class's member of the same name
            before = before[:q.start()].rstrip()
        before = re.sub(r'&$', '', before).rstrip()
        if before.endswith(('=', ',', '(', '{', '?')) or re.search(r'\breturn$', before):
            calls.append((m.start(), m.group(1), 'bound'))
    for m in re.finditer(r'(\.|->)\s*(' + '|'.join(MEMBER_READERS) + r')\s*\(', text):
        calls.append((m.start(2), m.group(2), ''))
    # A member reader bound: &QString::toDouble, std::mem_fn(&QByteArray::toInt).
    for m in re.finditer(r'&\s*(?:[A-Za-z_]\w*\s*::\s*)+(' + '|'.join(MEMBER_READERS) + r')\b(?!\s*\()', text):
        calls.append((m.start(1), m.group(1), 'bound'))
    for m in VARIANT_READERS.finditer(text):
        kind = (m.group(2) or m.group(3)) + '<' + re.sub(r'\s+', '', m.group(4)) + '>'
        calls.append((m.start(2) if m.group(2) else m.start(3), kind, ''))
    grid_calls = GRID_ENTRY_CALLS + ([GRID_NUMBER_CALL] if user_sheet else [])
    for m in re.finditer(r'(\.|->)\s*(' + '|'.join(grid_calls) + r')\s*\(', text):
        close = matching_paren(text, m.end() - 1)
        calls.append((m.start(2), m.group(2), re.sub(r'\s+', ' ', text[m.end():close]).strip()))
    if src is not None:
        calls.extend(digit_loops(text, src))
    # Reading a number from a stream: a string stream's (or a QTextStream's) >> into anything.
    streams = set(re.findall(STREAM_KINDS + r'\s*(?:<[^<>;]*>)?\s*&?\s*([A-Za-z_]\w*)', text)) | {'cin', 'wcin'}
    for s in streams:
        for m in re.finditer(r'(?<![\w.])(?:std\s*::\s*)?' + re.escape(s) + r'\s*>>', text):
            calls.append((m.start(), 'stream>>', ''))
    for m in re.finditer(STREAM_KINDS + r'\s*[({][^)}]*[)}]\s*>>', text):
        calls.append((m.start(), 'stream>>', ''))
    # A stream made on the spot by make_unique, make_shared or new and read at once.
    for m in re.finditer(r'(?:\bmake_(?:unique|shared)\s*<\s*|\bnew\s+)' + STREAM_KINDS +
                         r'\s*>?\s*[({][^;]*?[)}]\s*\)?\s*>>', text):
        calls.append((m.start(), 'stream>>', ''))
    return calls


DECIMAL_STEP = re.compile(r'\*\s*=?\s*10\b(?![.\w])|(?<![\w.])10\s*\*')
DIGIT_SEARCHES = re.compile(r'\b(find_first_of|find_first_not_of|find_last_of|find_last_not_of|strspn|strcspn|'
                            r'wcsspn|wcscspn)\s*\(\s*(?:[\w.]+\s*,\s*)?$')


def digit_loops(text, src):
    """A character's digit value taken by hand (DIGIT_LOOP). Literals are blanked in `text`,
    so their insides are looked up in `src` at the same place."""
    found = []
    for m in re.finditer(r"(-|\^)\s*(?:u8|[LuU])?'", text):
        quote = m.end() - 1
        if src[quote:quote + 3] == "'0'":
            found.append((m.start(), DIGIT_LOOP, ''))
    # The same through a cast of the literal: c - static_cast<int>('0'), c - (int)'0', c - int('0').
    for m in re.finditer(r"-\s*(?:static_cast\s*<[^<>;]*>\s*\(\s*|\(\s*[A-Za-z_][\w\s]*\)\s*|"
                         r"[A-Za-z_]\w*\s*\(\s*)(?:u8|[LuU])?'", text):
        quote = m.end() - 1
        if src[quote:quote + 3] == "'0'":
            found.append((m.start(), DIGIT_LOOP, ''))
    # A name given '0' (or 48, 0x30) and subtracted: const char zero = '0'; ... c - zero.
    # The name holds the digit in the function that declares it (or everywhere, declared
    # outside any function).
    zeros = []
    bodies = None
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*(?:=|\{|\()\s*(?:((?:u8|[LuU])?')|(48|0x30)\b)", text):
        if m.group(2) and src[m.end() - 1:m.end() + 2] != "'0'":
            continue
        if bodies is None:
            bodies = scopes(text)
        body = next(((b, e) for b, e, _ in sorted(bodies, key=lambda x: -x[0]) if b < m.start() < e), (0, len(text)))
        zeros.append((m.group(1), body))
    for name, (begin, end) in zeros:
        for m in re.finditer(r'(?<![-=<>!+*/&|^])-\s*' + re.escape(name) + r'\b(?!\s*(?:\(|::|\.|->))', text):
            if begin < m.start() < end and re.search(r'[\w)\]\']\s*$', text[max(0, m.start() - 50):m.start()]):
                found.append((m.start(), DIGIT_LOOP, ''))
    # A switch table of the digits: a case of a digit character that gives that digit
    # (case '5': return 5; case '5': d = 5;), counted once a switch (a case after the last
    # one, with no switch begun or closed between them, belongs to the same table).
    last_case = None
    for m in re.finditer(r"\bcase\s*(?:u8|[LuU])?'(.)'\s*:\s*(?:return\s*|[\w.\[\]>-]+\s*=\s*)(\d)\b", text):
        quote = m.start(1) - 1
        digit = src[quote + 1:quote + 2]
        if src[quote] != "'" or digit != m.group(2):
            continue
        between = text[last_case:m.start()] if last_case is not None else ''
        if last_case is None or re.search(r'\bswitch\b', between) or between.count('}') > between.count('{'):
            found.append((m.start(), DIGIT_LOOP, ''))
        last_case = m.end()
    for m in re.finditer(r'-\s*(?:48|0x30)\b(?![.\w])', text):
        # A subtraction (c - 48), not a negative number (= -48).
        if re.search(r'[\w)\]\']\s*$', text[max(0, m.start() - 50):m.start()]):
            found.append((m.start(), DIGIT_LOOP, ''))
    for m in re.finditer(r'(\.|->)\s*digitValue\s*\(|\bQChar\s*::\s*digitValue\b', text):
        found.append((m.start(), DIGIT_LOOP, ''))
    # The ten digits as a table searched for the character; a search for any digit
    # (find_first_of("0123456789"), strspn) values none.
    for m in re.finditer(r'(?:u8|[LuU])?"', text):
        if not src.startswith('0123456789', m.end()):
            continue
        if DIGIT_SEARCHES.search(text[max(0, m.start() - 200):m.start()]):
            continue
        found.append((m.start(), DIGIT_LOOP, ''))
    # A mask or an xor that gives a digit's value where the function steps a number by ten.
    masks = list(re.finditer(r'&\s*(0x0?[fF]|15)\b(?![.\w])|\^\s*(48|0x30)\b(?![.\w])', text))
    if masks:
        bodies = scopes(text)
        for m in masks:
            body = next(((b, e) for b, e, _ in sorted(bodies, key=lambda x: -x[0]) if b < m.start() < e), None)
            if body and DECIMAL_STEP.search(text, body[0], body[1]):
                found.append((m.start(), DIGIT_LOOP, ''))
    return found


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


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def user_sheet_files(texts, sheets, sources=None):
    """The files that read a sheet a user types into: every file in the folder (and below)
    of a screen that installs an entry or paste check or a column rule on its grid, every
    file under the paths the list declares with a "sheet" line (a file, or a folder ending
    in "/"), and the header and source of every program header those files include (a
    screen's sheet handed to a writer in another folder, workbook/export/ say)."""
    folders = {os.path.dirname(rel) + '/' for rel, text in texts.items() if ENTRY_CHECKS.search(text)}
    paths = folders | set(sheets)
    users = {rel for rel in texts if any(rel == p or (p.endswith('/') and rel.startswith(p)) for p in paths)}
    reached = set()
    for rel in users:
        for header in INCLUDE.findall((sources or {}).get(rel, '')):
            stem = os.path.splitext(header)[0]
            reached |= {f for f in (header, stem + '.cpp') if f in texts}
    return users | reached


def scan(root, sheets=()):
    """Every call: list of (file, line, function, call, argument)."""
    sources = {}
    texts = {}
    for rel in product_files(root):
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as fh:
            sources[rel] = fh.read()
        texts[rel] = blank_literals_and_comments(sources[rel])
    users = user_sheet_files(texts, sheets, sources)
    found = []
    for rel, text in texts.items():
        if not ANY_READER.search(sources[rel]):
            continue
        calls = find_calls(text, sources[rel], rel in users)
        if not calls:
            continue
        bodies = scopes(text)
        for pos, name, arg in sorted(calls):
            line = text.count('\n', 0, pos) + 1
            found.append((rel, line, enclosing(bodies, pos), name, arg))
    return found


def read_allowed(path):
    """The allow list. One entry a line, "file | function | calls | input | why", where calls
    names each kind of call once, with "xN" after it when the function holds N calls of that
    kind ("ParseNumber x2, Val"); or "sheet | path | the sheet a user types into" for a file
    (or a folder, ending in "/") whose NumberRC reads a user's sheet."""
    entries = []
    sheets = []
    problems = []
    with open(path, encoding='utf-8') as fh:
        for number, raw in enumerate(fh, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            if len(parts) == 3 and parts[0] == 'sheet' and all(parts):
                sheets.append(parts[1])
                continue
            calls = {}
            good = len(parts) == 5 and all(parts)
            for item in (parts[2].split(',') if good else []):
                m = re.fullmatch(r'(\S+?)(?:\s+x(\d+))?', item.strip())
                if not m or m.group(1) in calls or (m.group(2) and int(m.group(2)) < 2):
                    good = False
                    break
                calls[m.group(1)] = int(m.group(2) or 1)
            if not good:
                problems.append(f'{path}:{number}: an entry is "file | function | calls | input it reads | '
                                f'why it is not a second reader", each part given, each call named once '
                                f'("ParseNumber x2, Val"), or "sheet | path | the sheet a user types into"')
                continue
            entries.append({'line': number, 'file': parts[0], 'function': parts[1], 'calls': calls})
    return entries, sheets, problems


def count_phrase(n, kind):
    return f'{n} call{"s" if n != 1 else ""} of {kind}'


def check(root, allowed_path):
    entries, sheets, problems = read_allowed(allowed_path)
    found = scan(root, sheets)
    index = {}
    for e in entries:
        key = (e['file'], e['function'])
        if key in index:
            problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} | {e["function"]} is listed twice')
        index[key] = e
    grouped = {}
    for rel, line, func, name, arg in found:
        grouped.setdefault((rel, func, name), []).append((line, arg))
    for (rel, func, name), calls in grouped.items():
        e = index.get((rel, func))
        listed = e['calls'].get(name, 0) if e else 0
        if len(calls) <= listed:
            continue
        for line, arg in calls:
            shown = f'{name}({arg})' if arg else name
            if listed == 0:
                problems.append(f'{rel}:{line}: {shown} in {func}: a text read as a number that the allow '
                                f'list does not name ({os.path.basename(allowed_path)}): read it by its '
                                f"field's or cell's rule, or list the place with the input it reads")
            else:
                problems.append(f'{rel}:{line}: {shown} in {func}: {count_phrase(len(calls), name)} where the '
                                f'allow list names {listed}: a second reading of a listed input, or a call to list '
                                f'with its own reason')
    for e in entries:
        for name, listed in sorted(e['calls'].items()):
            n = len(grouped.get((e['file'], e['function'], name), []))
            if n < listed:
                problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} | {e["function"]} | {name}: the allow '
                                f'list names {count_phrase(listed, name)}, {n} found; take '
                                f'{"it" if n == 0 else "the difference"} off the list')
    return found, entries, problems


SELF_TEST_SCREEN = (
    '#include "ipic/logic/sheet.h"\n'
    'namespace tw {\n'
    'void Screen::Wire() { grid_->SetEntryCheck([](Long, Long, const String&) { return true; }); }\n'
    '}  // namespace tw\n')
SELF_TEST_SHEET = (
    'namespace tw {\n'
    'namespace {\n'
    '// ParseNumber(comment) is no call\n'
    'Integer Listed(const Row& row) { return CInt(row.value) + CInt(7); }\n'
    '}  // namespace\n'
    'Double StartEntryAndPeriod(WorkbookGrid& grid, const String& label) {\n'
    '  const Double day = LeadingNumber(label) + ParseNumber(label);\n'
    '  return day + ParseNumber(grid.TextRC(2, 3));\n'
    '}\n'
    'Double Added(WorkbookGrid& grid, const String& cell) { return grid.NumberRC(4, 2) + DollarsOf(cell); }\n'
    'long Digits(const String& t) {\n'
    '  long v = 0;\n'
    '  for (char c : t) v = v * 10 + (c - \'0\');\n'
    '  return v;\n'
    '}\n'
    'void Write(WorkbookGrid& grid, const String& text) { grid.SetEntryRC(1, 1, text); }\n'
    '}  // namespace tw\n')
SELF_TEST_CORE = (
    'namespace tw {\n'
    'class Screen {\n'
    ' public:\n'
    '  Double Typed(const String& entry) const {\n'
    '    const char* shown = "Val(in a literal) and \'0\'";\n'
    '    Double n = 3.5;\n'
    '    Integer k = CInt(n) + CInt(n * 2);\n'
    '    std::istringstream in(entry);\n'
    '    in >> n;\n'
    '    return tw::Val(entry) + k + Helper::Val(entry) + book_.NumberRC(1, 1);\n'
    '  }\n'
    '};\n'
    'Screen::Screen(int a) : a_(a), b_{a} {\n'
    '  String label = "7";\n'
    '  a_ = CInt(label) + std::stoi(label);\n'
    '}\n'
    '}  // namespace tw\n')
SELF_TEST_ALLOWED = (
    '# comment\n'
    'sheet | core/typed/ | a declared sheet a user types into\n'
    'ipic/logic/sheet.cpp | Listed | CInt | a row\'s member | the rule itself\n'
    'ipic/logic/sheet.cpp | StartEntryAndPeriod | LeadingNumber, ParseNumber | a label | its own fields\n'
    'ipic/logic/sheet.cpp | Write | SetEntryRC | a label | the program wrote it\n'
    'core/a.cpp | Screen::Screen | CInt, stoi x2 | a label | the program wrote it\n'
    'core/a.cpp | Screen::Typed | stream>>, Val | an entry | the rule itself\n'
    'core/a.cpp | Gone | Val | a label | the program wrote it\n')


# Spellings of a reading, one function each: the kinds the check must count in it (none for
# a spelling that reads no text as a number).
SELF_TEST_SPELLINGS = [
    ('GlobalStrtod', 'double GlobalStrtod(const char* s) { return ::strtod(s, nullptr); }', ['strtod']),
    ('Wide', 'double Wide(const wchar_t* s) { return wcstod(s, nullptr) + std::wcstol(s, nullptr, 10); }',
     ['wcstod', 'wcstol']),
    ('VariantValue', 'double VariantValue(const QVariant& v) { return v.value<double>(); }', ['value<double>']),
    ('VariantCast', 'int VariantCast(const QVariant& v) { return qvariant_cast<int>(v); }', ['qvariant_cast<int>']),
    ('TextStream', 'double TextStream(QString t) { QTextStream in(&t); double d = 0; in >> d; return d; }',
     ['stream>>']),
    ('MinusFortyEight', 'long MinusFortyEight(const String& t) { long v = 0; for (char c : t) v = v * 10 + (c - 48); '
     'return v; }', ['digit-loop']),
    ('MinusHex', 'int MinusHex(char c) { return c - 0x30; }', ['digit-loop']),
    ('WideZero', 'int WideZero(wchar_t c) { return c - L\'0\'; }', ['digit-loop']),
    ('DigitValue', 'int DigitValue(QChar c) { return c.digitValue(); }', ['digit-loop']),
    ('DigitTable', 'size_t DigitTable(char c) { return std::string_view("0123456789").find(c); }', ['digit-loop']),
    ('MaskInLoop', 'long MaskInLoop(const String& t) { long v = 0; for (char c : t) v = v * 10 + (c & 0x0F); '
     'return v; }', ['digit-loop']),
    ('FunctionPointer', 'double FunctionPointer(const String& t) { double (*read)(const String&) = ParseNumber; '
     'return read(t); }', ['ParseNumber']),
    ('StdFunction', 'double StdFunction(const String& t) { std::function<double(const String&)> read = &tw::ParseNumber; '
     'return read(t); }', ['ParseNumber']),
    ('Algorithm', 'void Algorithm(const Texts& a, Numbers& out) { std::transform(a.begin(), a.end(), out.begin(), Val); }',
     ['Val']),
    ('MemberBound', 'auto MemberBound() { return std::mem_fn(&QString::toDouble); }', ['toDouble']),
    ('DigitsSearched', 'bool DigitsSearched(const String& t) { return t.find_first_not_of("0123456789") == String::npos; }',
     []),
    ('ByteMask', 'int ByteMask(unsigned char b) { return (b & 0xF0) == 0xE0 ? b & 0x0F : b; }', []),
    ('StreamMadeOnTheSpot', 'double StreamMadeOnTheSpot(QString t) { double d = 0; '
     '*std::make_unique<QTextStream>(&t) >> d; return d; }', ['stream>>']),
    ('CastZero', 'int CastZero(char c) { return static_cast<int>(c) - static_cast<int>(\'0\'); }', ['digit-loop']),
    ('CStyleZero', 'int CStyleZero(char c) { return c - (int)\'0\'; }', ['digit-loop']),
    ('NamedZero', 'int NamedZero(char c) { const char zero = \'0\'; return c - zero; }', ['digit-loop']),
    ('DigitSwitch', 'int DigitSwitch(char c) { switch (c) { case \'0\': return 0; case \'1\': return 1; '
     'case \'2\': return 2; case \'9\': return 9; default: return -1; } }', ['digit-loop']),
    ('DigitSwitchAssign', 'int DigitSwitchAssign(char c) { int d = -1; switch (c) { case \'7\': d = 7; break; '
     'case \'8\': d = 8; break; } return d; }', ['digit-loop']),
    ('ZeroCharFlag', 'bool ZeroCharFlag(char c) { switch (c) { case \'0\': return false; default: return true; } }', []),
    ('ZeroParameter', 'int ZeroParameter(int a, int zero) { return a - zero; }', []),
    ('ZeroPointer', 'int ZeroPointer(const Node* n) { const char zero = \'0\'; return n->zero + zero; }', []),
    ('TextShowsNumberCall', 'bool TextShowsNumberCall(const String& t) { double v = 0; return TextShowsNumber(t, v); }',
     ['TextShowsNumber']),
    ('Negative', 'int Negative(int x) { int w = -48; return x + w; }', []),
    ('UsingDeclaration', 'int UsingDeclaration() { using tw::ParseNumber; return 0; }', []),
    ('StreamWrite', 'void StreamWrite(QString t) { QTextStream out(&t); out << 1; }', []),
    ('VariantOfText', 'String VariantOfText(const QVariant& v) { return v.value<String>(); }', []),
]


def self_test_spellings(faults):
    """Every spelling of the table counted as its kind, and the NumberRC of a screen's sheet in
    a writer of another folder that the screen's code includes (and not in one it does not)."""
    import tempfile
    with tempfile.TemporaryDirectory(prefix='tw_text_readers_') as root:
        files = {'core/spellings.cpp': 'namespace tw {\n' + ''.join(c + '\n' for _, c, _ in SELF_TEST_SPELLINGS) + '}\n',
                 'input/screen.cpp': '#include "input/logic/rates.h"\n' + SELF_TEST_SCREEN.split('\n', 1)[1],
                 'input/logic/rates.h': '#pragma once\n',
                 'input/logic/rates.cpp': '#include "workbook/export/rates_export.h"\nvoid Save(WorkbookGrid& g) {}\n',
                 'workbook/export/rates_export.h': '#pragma once\n',
                 'workbook/export/rates_export.cpp': 'void Export(WorkbookGrid& g) { (void)g.NumberRC(5, 2); }\n',
                 'workbook/export/report_export.cpp': 'void Other(WorkbookGrid& g) { (void)g.NumberRC(5, 2); }\n'}
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), 'w') as fh:
                fh.write(text)
        found = {}
        for rel, _, func, name, _ in scan(root):
            found.setdefault(func, []).append(name)
        for func, _, kinds in SELF_TEST_SPELLINGS:
            if sorted(found.get(func, [])) != sorted(kinds):
                faults.append(f'{func}: found {sorted(found.get(func, []))}, expected {sorted(kinds)}')
        if found.get('Export') != ['NumberRC']:
            faults.append(f'NumberRC of the screen\'s sheet in an included writer: found {found.get("Export")}')
        if 'Other' in found:
            faults.append('NumberRC in a writer no screen includes is counted')


def self_test():
    """The check against a small tree of its own: a second call of a listed kind in a listed
    function, a new function reading a user's sheet with NumberRC and DollarsOf, and a
    hand-written digit loop each fail it by file, line and call; a listed call passes; a
    count above the calls found and a stale entry fail; CInt of a number passes, of a member
    counts; NumberRC counts only on a sheet a user types into; every spelling of
    SELF_TEST_SPELLINGS is counted as its kind."""
    import tempfile
    faults = []
    with tempfile.TemporaryDirectory(prefix='tw_text_readers_') as root:
        files = {'ipic/screen.cpp': SELF_TEST_SCREEN, 'ipic/logic/sheet.h': '#pragma once\n',
                 'ipic/logic/sheet.cpp': SELF_TEST_SHEET, 'core/a.cpp': SELF_TEST_CORE,
                 'core/typed/b.cpp': 'void B(WorkbookGrid& g) { (void)g.NumberRC(1, 1); }\n',
                 'tests/t.cpp': 'void T() { Val("1"); }\n', 'allowed.txt': SELF_TEST_ALLOWED}
        found, problems, calls = check_tree(root, files, check)
        expected = sorted([
            ('ipic/logic/sheet.cpp', 4, 'Listed', 'CInt'),
            ('ipic/logic/sheet.cpp', 7, 'StartEntryAndPeriod', 'LeadingNumber'),
            ('ipic/logic/sheet.cpp', 7, 'StartEntryAndPeriod', 'ParseNumber'),
            ('ipic/logic/sheet.cpp', 8, 'StartEntryAndPeriod', 'ParseNumber'),
            ('ipic/logic/sheet.cpp', 10, 'Added', 'NumberRC'),
            ('ipic/logic/sheet.cpp', 10, 'Added', 'DollarsOf'),
            ('ipic/logic/sheet.cpp', 13, 'Digits', DIGIT_LOOP),
            ('ipic/logic/sheet.cpp', 16, 'Write', 'SetEntryRC'),
            ('core/a.cpp', 9, 'Screen::Typed', 'stream>>'),
            ('core/a.cpp', 10, 'Screen::Typed', 'Val'),
            ('core/a.cpp', 15, 'Screen::Screen', 'CInt'),
            ('core/a.cpp', 15, 'Screen::Screen', 'stoi'),
            ('core/typed/b.cpp', 1, 'B', 'NumberRC')])
        if calls != expected:
            faults.append(f'found {calls}, expected {expected}')
        wanted = [
            ('ipic/logic/sheet.cpp:8: ParseNumber(grid.TextRC(2, 3)) in StartEntryAndPeriod: 2 calls of ParseNumber '
             'where the allow list names 1', 'a second call of a listed kind in a listed function'),
            ('ipic/logic/sheet.cpp:10: NumberRC(4, 2) in Added: a text read as a number that the allow list does not '
             'name', 'NumberRC of a sheet a user types into, in a new function'),
            ('ipic/logic/sheet.cpp:10: DollarsOf(cell) in Added', 'a cell rule called in a new function'),
            ('ipic/logic/sheet.cpp:13: digit-loop in Digits', 'a hand-written digit loop'),
            ('core/typed/b.cpp:1: NumberRC(1, 1) in B', 'NumberRC in a file a "sheet" line declares'),
            ('| Screen::Screen | stoi: the allow list names 2 calls of stoi, 1 found', 'a count above the calls found'),
            ('| Gone | Val: the allow list names 1 call of Val, 0 found; take it off', 'a stale entry')]
        for start, what in wanted:
            if not any(start in p for p in problems):
                faults.append(f'{what} is not named ("{start}")')
        if len(problems) != 8:  # the two ParseNumber calls of StartEntryAndPeriod are each named
            faults.append(f'{len(problems)} faults, expected 8: {problems}')
    self_test_spellings(faults)
    for f in faults:
        print('self test: ' + f)
    print('text readers self test: ' + ('failed' if faults else 'passed'))
    return 1 if faults else 0


def check_tree(root, files, check):
    """Writes `files` (path below `root`: text) and runs `check` over them with the tree's
    allowed.txt; gives what it found, its problems and the calls found as (file, line,
    function, call), sorted: a self test's small tree."""
    for rel, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
        with open(os.path.join(root, rel), 'w') as fh:
            fh.write(text)
    found, _, problems = check(root, os.path.join(root, 'allowed.txt'))
    return found, problems, sorted((rel, line, func, name) for rel, line, func, name, _ in found)


def print_listing(found):
    """Prints the calls found, (file, line, function, call, argument) each, in the allow
    list's format: a line per function with its calls counted, then each call by line."""
    grouped = {}
    for rel, line, func, name, arg in found:
        grouped.setdefault((rel, func), []).append((line, name, arg))
    for (rel, func), calls in grouped.items():
        counts = {}
        for c in calls:
            counts[c[1]] = counts.get(c[1], 0) + 1
        names = ', '.join(k + (f' x{n}' if n > 1 else '') for k, n in sorted(counts.items()))
        print(f'{rel} | {func} | {names}')
        for line, name, arg in calls:
            print(f'    {line}: {name}({arg})')


def main(argv):
    if len(argv) >= 2 and argv[1] == '--self-test':
        return self_test()
    here = os.path.dirname(os.path.abspath(__file__))
    if len(argv) >= 2 and argv[1] == '--list':
        root = argv[2] if len(argv) > 2 else '.'
        allowed = os.path.join(here, 'text_readers_allowed.txt')
        sheets = read_allowed(allowed)[1] if os.path.isfile(allowed) else []
        print_listing(scan(root, sheets))
        return 0
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    allowed = argv[2] if len(argv) > 2 else os.path.join(here, 'text_readers_allowed.txt')
    found, entries, problems = check(root, allowed)
    for p in problems:
        print(p)
    if problems:
        print(f'text readers: {len(problems)} fault(s) among {len(found)} calls in {len(entries)} listed places')
        return 1
    print(f'text readers: {len(found)} calls, each counted in one of the {len(entries)} listed places')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
