#!/usr/bin/env python3
"""Every place in the program's code that writes a file outside the one writer, held against one list.

The program writes its files through one writer, the file layer (platform/fs: AtomicWriteFile,
NewFile, HeldFolder ...), which holds the folder it writes in, follows no link another user
could have put there nor one out of the file's folder, and never writes into a pipe or a
device. A call that opens, makes, renames, removes or changes a file by itself (a library
handed a path included) goes round those checks. This check finds every such call in the
program's code (every C++ file outside tests/, bench/ and the build trees, and outside the
writer's own folder platform/fs/) and holds the calls of each kind in each function against
the allow list (file_writers_allowed.txt beside this script), as the text-to-number check
holds the readers: a call of a kind the list does not name in that file and function fails
it, and so does one call more (or fewer) of a kind than the list counts there.

What it counts as writing a file:
  - Qt: setOutputFileName (a printer writing a file by its name), a QPrintDialog made (it
    sets its printer up to print into the file its user names), a QPdfWriter, QSaveFile,
    QSettings, QTemporaryFile, QTemporaryDir or QLockFile made, a device opened for writing
    (open with WriteOnly, ReadWrite, Append, Truncate or NewOnly; a QBuffer, which writes into
    memory, is not counted), QFile's static remove, rename, copy, link, setPermissions, resize
    and moveToTrash, QDir's mkdir, mkpath, rmdir, rmpath and removeRecursively, an image's or a
    document's save with a file (save(...) with an argument; a painter's save() has none);
  - C++: a file stream (ofstream, fstream), std::filesystem's remove, remove_all, rename,
    copy, copy_file, copy_symlink, create_directory, create_directories, create_hard_link,
    create_symlink, create_directory_symlink, permissions, resize_file and last_write_time
    with a time;
  - C and POSIX: fopen, freopen and fdopen with a mode that writes ("w", "a", "+") or one it
    cannot read, open and openat with O_CREAT, O_WRONLY, O_RDWR, O_TRUNC, O_APPEND or
    O_TMPFILE or with flags it cannot see, creat, rename, renameat, renameat2, unlink, unlinkat, remove of one argument
    (std::remove of a range is the algorithm), rmdir, mkdir, mkdirat, symlink, symlinkat,
    link, linkat, chmod, fchmod, fchmodat, chown, fchown, lchown, fchownat, truncate,
    ftruncate, utime, utimes, utimensat, futimens, mkstemp, mkostemp, mkdtemp, tmpfile,
    mkfifo, mknod, system and popen;
  - the libraries': libxlsxwriter's workbook_new (the workbook is written to the path it is
    given), libzip's zip_open without ZIP_RDONLY, pugixml's save_file.

  file_writers.py <source root> [<allow list>]   check (exit 1 on a fault)
  file_writers.py --list <source root>           print every call found, grouped as the list
  file_writers.py --self-test                    the check against a small tree of its own

What it cannot see: a writer it has no name for (a library call not in the lists), a call
made through a pointer, a macro or a template it cannot resolve, and a device opened for
writing through a variable whose type it cannot tell from its declaration (counted, unless
declared a QBuffer). Reading C++ without a compiler: comments, the insides of literals and
#include lines are blanked first (a mode string is read from the source itself); the
enclosing function is found from the braces as the text-to-number check finds it. A member
function of another class with a writer's name is not counted, nor a name the file itself
defines as a function or a local callable ("auto remove = [...]").
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from text_readers import (blank_literals_and_comments, check_tree, count_phrase,  # noqa: E402
                          enclosing, matching_paren, print_listing, product_files, scopes)

WRITER_FOLDER = 'platform/fs/'

# Free functions of the C library and POSIX that make, change, rename or remove a file.
POSIX_CALLS = ['creat', 'rename', 'renameat', 'renameat2', 'unlink', 'unlinkat', 'rmdir', 'mkdir', 'mkdirat',
               'symlink', 'symlinkat', 'link', 'linkat', 'chmod', 'fchmod', 'fchmodat', 'chown', 'fchown',
               'lchown', 'fchownat', 'truncate', 'ftruncate', 'utime', 'utimes', 'utimensat', 'futimens',
               'mkstemp', 'mkostemp', 'mkdtemp', 'tmpfile', 'mkfifo', 'mknod', 'system', 'popen',
               'workbook_new', 'workbook_new_opt']
# Opened with a mode or flags that may or may not write.
MODE_CALLS = ['fopen', 'freopen', 'fdopen']
FLAG_CALLS = ['open', 'openat', 'open64', 'openat64']
WRITE_FLAGS = re.compile(r'\bO_(CREAT|WRONLY|RDWR|TRUNC|APPEND|TMPFILE)\b')
# std::filesystem's operations that change the disk.
FS_CALLS = ['remove', 'remove_all', 'rename', 'copy', 'copy_file', 'copy_symlink', 'create_directory',
            'create_directories', 'create_hard_link', 'create_symlink', 'create_directory_symlink',
            'permissions', 'resize_file', 'last_write_time']
# Qt and library classes whose making writes (or will write) a file.
WRITING_TYPES = ['QPdfWriter', 'QSaveFile', 'QSettings', 'QTemporaryFile', 'QTemporaryDir', 'QLockFile',
                 'QImageWriter',
                 # a print dialog sets its printer up to print into the file its user names
                 'QPrintDialog']
STREAM_TYPES = r'\b(?:std\s*::\s*)?(w?ofstream|w?fstream|basic_ofstream|basic_fstream)\b'
QFILE_STATICS = ['remove', 'rename', 'copy', 'link', 'setPermissions', 'resize', 'moveToTrash']
DIR_MEMBERS = ['mkdir', 'mkpath', 'rmdir', 'rmpath', 'removeRecursively']
OPEN_WRITE_FLAGS = re.compile(r'\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b')
MEMORY_DEVICES = {'QBuffer'}

ANY_WRITER = re.compile(
    r'\b(' + '|'.join(POSIX_CALLS + MODE_CALLS + FLAG_CALLS + FS_CALLS + WRITING_TYPES + DIR_MEMBERS +
                      ['setOutputFileName', 'save', 'save_file', 'zip_open', 'remove', 'ofstream', 'fstream',
                       'QFile']) + r')\b')


def blank_includes(text):
    """#include lines blanked (their names would read as types)."""
    return re.sub(r'(?m)^[ \t]*#[ \t]*include[^\n]*', lambda m: ' ' * len(m.group(0)), text)


def local_callables(text):
    """Names the file itself defines as a function or a local callable: a call of one of
    them is the file's own, not the library's."""
    names = set(re.findall(r'\b(?:auto|std\s*::\s*function\s*<[^;{}]*?>)\s*&{0,2}\s*([A-Za-z_]\w*)\s*=', text))
    names |= set(re.findall(r'\b(?:void|bool|int|String|auto)\s+([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?\{',
                            text))
    return names


def split_arguments(arg):
    """The top-level arguments of a call's argument text."""
    parts, depth, current = [], 0, ''
    for ch in arg:
        if ch in '([{<':
            depth += 1
        elif ch in ')]}>':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(current)
            current = ''
        else:
            current += ch
    if current.strip():
        parts.append(current)
    return parts


def declared_type_name(text, name, before):
    """The type named in the last declaration of `name` before `before` (None when none)."""
    pattern = re.compile(r'([\w:<>]+)\s*[&*]*\s*\b' + re.escape(name) + r'\s*(=|;|,|\)|\{|\()')
    found = None
    for m in pattern.finditer(text, 0, before):
        if m.group(1) not in ('return', 'else', 'case'):
            found = m
    return re.sub(r'^.*::', '', found.group(1)) if found else None


def find_calls(text, src):
    """Every call found: (position, kind, argument shown). `text` is blanked, `src` the source
    (for the mode strings of fopen)."""
    calls = []
    own = local_callables(text)
    fs_names = {'std::filesystem', 'filesystem'} | set(
        re.findall(r'namespace\s+([A-Za-z_]\w*)\s*=\s*(?:::)?\s*std\s*::\s*filesystem\b', text))

    def args_at(open_at):
        close = matching_paren(text, open_at)
        return text[open_at + 1:close], close

    def shown(arg):
        return re.sub(r'\s+', ' ', arg).strip()

    # Free functions: qualified by "::" or "std::", or not qualified, never a member or
    # another class's function, never a declaration (a type before the name).
    free = POSIX_CALLS + MODE_CALLS + FLAG_CALLS + ['remove']
    for m in re.finditer(r'(?<![\w.>])((?:[A-Za-z_]\w*\s*::\s*|::\s*)*)(' + '|'.join(free) + r')\s*\(', text):
        name = m.group(2)
        qualifier = re.findall(r'([A-Za-z_]\w*)\s*::', m.group(1))
        if qualifier and qualifier[-1] not in ('std',):
            continue
        if not m.group(1).strip() and name in own:
            continue
        before = text[max(0, m.start() - 200):m.start()].rstrip()
        prev = re.search(r'([A-Za-z_]\w*)\s*$', before)
        if prev and prev.group(1) not in ('return', 'else', 'case', 'throw', 'do', 'and', 'or', 'not'):
            continue  # a declaration or definition
        arg, _ = args_at(m.end() - 1)
        if name == 'remove' and len(split_arguments(arg)) != 1:
            continue  # the algorithm over a range
        if name in MODE_CALLS:
            parts = split_arguments(arg)
            # The mode is the second argument (fopen, fdopen) or the second of freopen's three.
            at = m.end() + (sum(len(p) + 1 for p in parts[:1]) if len(parts) > 1 else 0)
            mode_src = src[at:at + len(parts[1]) + 1] if len(parts) > 1 else ''
            literal = re.search(r'"([^"]*)"', mode_src)
            if literal and not re.search(r'[wa+]', literal.group(1)):
                continue  # read only
        if name in FLAG_CALLS and re.search(r'\bO_[A-Z]+', arg) and not WRITE_FLAGS.search(arg):
            continue  # read only (flags it cannot see are counted)
        calls.append((m.start(), name, shown(arg)))
    # std::filesystem's operations.
    qualifiers = '|'.join(re.escape(q).replace(r'\:\:', r'\s*::\s*') for q in sorted(fs_names))
    for m in re.finditer(r'\b(?:' + qualifiers + r')\s*::\s*(' + '|'.join(FS_CALLS) + r')\s*\(', text):
        name = m.group(1)
        arg, _ = args_at(m.end() - 1)
        if name == 'last_write_time' and len(split_arguments(arg)) < 2:
            continue  # asked, not set
        calls.append((m.start(), 'filesystem::' + name, shown(arg)))
    # A printer writing a file by its name.
    for m in re.finditer(r'(\.|->)\s*(setOutputFileName)\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        calls.append((m.start(2), m.group(2), shown(arg)))
    # Classes whose making writes a file.
    for m in re.finditer(r'\b(' + '|'.join(WRITING_TYPES) + r')\b(\s*[({]|\s+[A-Za-z_]\w*\s*[({;])', text):
        if re.search(r'\b(class|struct)\s*$', text[max(0, m.start() - 20):m.start()]):
            continue
        calls.append((m.start(), m.group(1), ''))
    for m in re.finditer(r'\bnew\s+(' + '|'.join(WRITING_TYPES) + r')\b', text):
        if not re.match(r'\s*[({]', text[m.end():]):
            calls.append((m.start(1), m.group(1), ''))
    # File streams.
    for m in re.finditer(STREAM_TYPES, text):
        calls.append((m.start(), m.group(1), ''))
    # A device opened for writing (a memory buffer is not a file).
    for m in re.finditer(r'([A-Za-z_]\w*)\s*(\.|->)\s*open\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        if not OPEN_WRITE_FLAGS.search(arg):
            continue
        if declared_type_name(text, m.group(1), m.start()) in MEMORY_DEVICES:
            continue
        calls.append((m.start(), 'open-for-writing', shown(arg)))
    for m in re.finditer(r'\bQFile\s*::\s*(' + '|'.join(QFILE_STATICS) + r')\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        calls.append((m.start(), 'QFile::' + m.group(1), shown(arg)))
    for m in re.finditer(r'(\.|->)\s*(' + '|'.join(DIR_MEMBERS) + r')\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        calls.append((m.start(2), m.group(2), shown(arg)))
    # An image or a document saved to a file: save with an argument.
    for m in re.finditer(r'(\.|->)\s*(save|save_file)\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        if arg.strip():
            calls.append((m.start(2), m.group(2), shown(arg)))
    # libzip: an archive opened to be written.
    for m in re.finditer(r'(?<![\w.>])zip_open\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        if 'ZIP_RDONLY' not in arg:
            calls.append((m.start(), 'zip_open', shown(arg)))
    return calls


def scan(root):
    """Every call outside the writer's folder: list of (file, line, function, call, argument)."""
    found = []
    for rel in product_files(root):
        if rel.startswith(WRITER_FOLDER):
            continue
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as fh:
            src = fh.read()
        if not ANY_WRITER.search(src):
            continue
        text = blank_includes(blank_literals_and_comments(src))
        calls = find_calls(text, src)
        if not calls:
            continue
        bodies = scopes(text)
        for pos, name, arg in sorted(calls):
            line = text.count('\n', 0, pos) + 1
            found.append((rel, line, enclosing(bodies, pos), name, arg))
    return found


def read_allowed(path):
    """The allow list. One entry a line, "file | function | calls | what it writes | why it is
    not written by the writer", where calls names each kind of call once, with "xN" after it
    when the function holds N calls of that kind ("fchmod x2, workbook_new")."""
    entries = []
    problems = []
    with open(path, encoding='utf-8') as fh:
        for number, raw in enumerate(fh, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            calls = {}
            good = len(parts) == 5 and all(parts)
            for item in (parts[2].split(',') if good else []):
                m = re.fullmatch(r'(\S+?)(?:\s+x(\d+))?', item.strip())
                if not m or m.group(1) in calls or (m.group(2) and int(m.group(2)) < 2):
                    good = False
                    break
                calls[m.group(1)] = int(m.group(2) or 1)
            if not good:
                problems.append(f'{path}:{number}: an entry is "file | function | calls | what it writes | why it '
                                f'is not written by the writer", each part given, each call named once '
                                f'("fchmod x2, workbook_new")')
                continue
            entries.append({'line': number, 'file': parts[0], 'function': parts[1], 'calls': calls})
    return entries, problems


def check(root, allowed_path):
    entries, problems = read_allowed(allowed_path)
    found = scan(root)
    index = {}
    for e in entries:
        key = (e['file'], e['function'])
        if key in index:
            problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} | {e["function"]} is listed twice')
        if e['file'].startswith(WRITER_FOLDER):
            problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} is the writer itself, which is not checked: '
                            f'take it off the list')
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
            call = f'{name}({arg})' if arg else name
            if listed == 0:
                problems.append(f'{rel}:{line}: {call} in {func}: a file written outside the program\'s one writer '
                                f'({WRITER_FOLDER}) that the allow list does not name '
                                f'({os.path.basename(allowed_path)}): write it through the writer (AtomicWriteFile, '
                                f'NewFile, HeldFolder), or list the place with what it writes and why')
            else:
                problems.append(f'{rel}:{line}: {call} in {func}: {count_phrase(len(calls), name)} where the allow '
                                f'list names {listed}: a write the listed reason does not cover, or a call to list '
                                f'with its own reason')
    for e in entries:
        for name, listed in sorted(e['calls'].items()):
            n = len(grouped.get((e['file'], e['function'], name), []))
            if n < listed:
                problems.append(f'{allowed_path}:{e["line"]}: {e["file"]} | {e["function"]} | {name}: the allow '
                                f'list names {count_phrase(listed, name)}, {n} found; take '
                                f'{"it" if n == 0 else "the difference"} off the list')
    return found, entries, problems


SELF_TEST_PRINT = (
    '#include <QPdfWriter>\n'
    '#include <fstream>\n'
    'namespace tw {\n'
    'class QPdfWriter;\n'
    'std::string Pages(QPrinter& printer) {\n'
    '  QBuffer buffer;\n'
    '  buffer.open(QIODevice::WriteOnly);\n'
    '  QPdfWriter writer(&buffer);\n'
    '  painter.save();\n'
    '  printer.setOutputFileName(QStringLiteral("/tmp/x.pdf"));\n'
    '  return {};\n'
    '}\n'
    'void Log(const std::string& path) {\n'
    '  // std::ofstream in a comment is no call, nor "unlink(x)" in a literal\n'
    '  std::ofstream(path) << "x";\n'
    '  FILE* in = std::fopen(path.c_str(), "rb");\n'
    '  FILE* out = fopen(path.c_str(), "ab");\n'
    '  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);\n'
    '  int made = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);\n'
    '  int unseen = open(path.c_str(), flags);\n'
    '  v.erase(std::remove(v.begin(), v.end(), 3), v.end());\n'
    '  QFile file(path);\n'
    '  file.open(QIODevice::ReadWrite);\n'
    '}\n'
    '}  // namespace tw\n')
SELF_TEST_OTHER = (
    'namespace fs = std::filesystem;\n'
    'namespace tw {\n'
    'void Tidy(const fs::path& p) {\n'
    '  auto remove = [](const String& name) { Drop(name); };\n'
    '  remove("x");\n'
    '  fs::remove_all(p);\n'
    '  (void)fs::last_write_time(p);\n'
    '  ::fchmod(3, 0600);\n'
    '  ::fchmod(4, 0600);\n'
    '  image.save(QStringLiteral("a.png"));\n'
    '  QPrintDialog dialog(&printer);\n'
    '}\n'
    'void Gone() {}\n'
    '}  // namespace tw\n')
SELF_TEST_ALLOWED = (
    '# comment\n'
    'ui/print.cpp | Pages | QPdfWriter | a PDF in memory | the bytes go to the writer\n'
    'ui/other.cpp | Tidy | filesystem::remove_all, fchmod x3 | a folder of its own | made by it\n'
    'ui/other.cpp | Gone | unlink | nothing | a stale entry\n'
    'platform/fs/w.cpp | Put | rename | a file | the writer\n')


def self_test():
    """The check against a small tree of its own: an unlisted setOutputFileName, file stream,
    fopen for appending, open with O_CREAT or with flags it cannot see, QFile opened to write and
    an image saved and a print dialog made each fail it
    by file, line and call; a listed QPdfWriter passes; a read (fopen "rb", open O_RDONLY), a
    QBuffer, a painter's save(), std::remove of a range, a local callable, a time asked,
    comments, literals, #include lines, the writer's own folder and tests/ are not counted; a
    count above the calls found, a stale entry and an entry naming the writer fail."""
    import tempfile
    faults = []
    with tempfile.TemporaryDirectory(prefix='tw_file_writers_') as root:
        files = {'ui/print.cpp': SELF_TEST_PRINT, 'ui/other.cpp': SELF_TEST_OTHER,
                 'platform/fs/w.cpp': 'void Put() { ::rename("a", "b"); }\n',
                 'tests/t.cpp': 'void T() { std::ofstream("x"); }\n', 'allowed.txt': SELF_TEST_ALLOWED}
        found, problems, calls = check_tree(root, files, check)
        expected = sorted([
            ('ui/print.cpp', 8, 'Pages', 'QPdfWriter'),
            ('ui/print.cpp', 10, 'Pages', 'setOutputFileName'),
            ('ui/print.cpp', 15, 'Log', 'ofstream'),
            ('ui/print.cpp', 17, 'Log', 'fopen'),
            ('ui/print.cpp', 19, 'Log', 'open'),
            ('ui/print.cpp', 20, 'Log', 'open'),
            ('ui/print.cpp', 23, 'Log', 'open-for-writing'),
            ('ui/other.cpp', 6, 'Tidy', 'filesystem::remove_all'),
            ('ui/other.cpp', 8, 'Tidy', 'fchmod'),
            ('ui/other.cpp', 9, 'Tidy', 'fchmod'),
            ('ui/other.cpp', 10, 'Tidy', 'save'),
            ('ui/other.cpp', 11, 'Tidy', 'QPrintDialog')])
        if calls != expected:
            faults.append(f'found {calls}, expected {expected}')
        wanted = [
            ('ui/print.cpp:10: setOutputFileName(QStringLiteral(" ")) in Pages: a file written outside',
             'a printer writing a file by its name'),
            ('ui/print.cpp:15: ofstream in Log', 'a file stream'),
            ('ui/print.cpp:17: fopen(path.c_str(), " ") in Log', 'fopen for appending'),
            ('ui/print.cpp:19: open(path.c_str(), O_WRONLY | O_CREAT, 0600) in Log', 'open with O_CREAT'),
            ('ui/print.cpp:20: open(path.c_str(), flags) in Log', 'open with flags it cannot see'),
            ('ui/print.cpp:23: open-for-writing(QIODevice::ReadWrite) in Log', 'a file opened to be written'),
            ('ui/other.cpp:10: save(QStringLiteral(" ")) in Tidy', 'an image saved to a file'),
            ('ui/other.cpp:11: QPrintDialog in Tidy', 'a print dialog, which may set its printer to a file'),
            ('| Tidy | fchmod: the allow list names 3 calls of fchmod, 2 found', 'a count above the calls found'),
            ('| Gone | unlink: the allow list names 1 call of unlink, 0 found; take it off', 'a stale entry'),
            ('platform/fs/w.cpp is the writer itself', 'an entry naming the writer')]
        for start, what in wanted:
            if not any(start in p for p in problems):
                faults.append(f'{what} is not named ("{start}")')
        # The writer's entry is also stale (its folder is not scanned).
        if len(problems) != 12:
            faults.append(f'{len(problems)} faults, expected 12: {problems}')
    for f in faults:
        print('self test: ' + f)
    print('file writers self test: ' + ('failed' if faults else 'passed'))
    return 1 if faults else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == '--self-test':
        return self_test()
    here = os.path.dirname(os.path.abspath(__file__))
    if len(argv) >= 2 and argv[1] == '--list':
        root = argv[2] if len(argv) > 2 else '.'
        print_listing(scan(root))
        return 0
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    allowed = argv[2] if len(argv) > 2 else os.path.join(here, 'file_writers_allowed.txt')
    found, entries, problems = check(root, allowed)
    for p in problems:
        print(p)
    if problems:
        print(f'file writers: {len(problems)} fault(s) among {len(found)} calls in {len(entries)} listed places')
        return 1
    print(f'file writers: {len(found)} calls outside {WRITER_FOLDER}, each counted in one of the {len(entries)} '
          f'listed places')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
