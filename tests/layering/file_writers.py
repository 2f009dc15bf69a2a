#!/usr/bin/env python3
"""Every place in the program's code that writes a file by a call of its own, held against one list.

The program writes its files through one writer, the file layer (platform/fs: AtomicWriteFile,
NewFile, HeldFolder ...), which holds the folder it writes in, follows no link another user
could have put there nor one out of the file's folder, and never writes into a pipe or a
device. A call that opens, makes, renames, removes or changes a file by itself (a library
handed a path included) goes round those checks. This check finds every such call in the
program's code (every C++ file outside tests/, bench/ and the build trees, the writer's own
folder platform/fs/ too, whose functions that make such calls the list names each with the
rule it keeps) and holds the calls of each kind in each function against the allow list
(file_writers_allowed.txt beside this script), as the text-to-number check holds the
readers: a call of a kind the list does not name in that file and function fails it, and so
does one call more (or fewer) of a kind than the list counts there.

What it counts as writing a file:
  - Qt: setOutputFileName (a printer writing a file by its name), a QPrintDialog made (it
    sets its printer up to print into the file its user names), a QPdfWriter, QSaveFile,
    QSettings, QTemporaryFile, QTemporaryDir, QLockFile, QImageWriter or QTextDocumentWriter
    made (by its declaration, new, make_unique, make_shared or QSharedPointer::create), a device
    opened for writing (open with WriteOnly, ReadWrite, Append, Truncate or NewOnly, a mode
    number with one of their bits, or a mode it cannot see, a variable or a call; a QBuffer,
    which writes into memory, an input stream and an open() without a mode are not counted),
    QFile's remove, rename, copy, link, setPermissions, resize and moveToTrash, static or
    called on a file object (QFile, QSaveFile, QTemporaryFile; "QFile(p).remove()" too) or
    bound (&QFile::remove, or a static member handed on without "&": Apply(QFile::remove, p)),
    QDir's remove and rename called on a QDir (a QFileInfo's dir() and absoluteDir() too) or bound, QDir's
    mkdir, mkpath, rmdir, rmpath and removeRecursively, an image's or a document's save with
    a file (save(...) with an argument; a painter's save() has none);
  - C++: a file stream (ofstream, fstream), a file buffer (filebuf) opened with ios::out,
    app or trunc, std::filesystem's remove, remove_all, rename,
    copy, copy_file, copy_symlink, create_directory, create_directories, create_hard_link,
    create_symlink, create_directory_symlink, permissions, resize_file and last_write_time
    with a time;
  - C and POSIX: fopen, freopen and fdopen with a mode that writes ("w", "a", "+") or one it
    cannot read, open and openat with O_CREAT, O_WRONLY, O_RDWR, O_TRUNC, O_APPEND or
    O_TMPFILE or with flags it cannot see, creat, rename, renameat, renameat2, unlink, unlinkat, remove of one argument
    (std::remove of a range is the algorithm), rmdir, mkdir, mkdirat, symlink, symlinkat,
    link, linkat, chmod, fchmod, fchmodat, chown, fchown, lchown, fchownat, truncate,
    ftruncate, utime, utimes, utimensat, futimens, mkstemp, mkostemp, mkdtemp, tmpfile,
    mkfifo, mknod, system and popen, and their large-file spellings (fopen64, creat64 ...);
    any of them reached through syscall (syscall(SYS_openat, ...), counted as openat; a number
    it cannot see as syscall) or looked up by name (dlsym(RTLD_NEXT, "fopen"), by a literal or
    a string constant of the program's, counted as fopen; a name it cannot see as dlsym);
  - another program run, which may write any file: a QProcess made, QProcess::execute and
    startDetached, posix_spawn, posix_spawnp and the exec family; and QTemporaryFile's
    createNativeFile (a copy of a file into a new temporary file);
  - std::filesystem's operations called without a qualifier where the file takes them in by
    "using namespace std::filesystem" (or of an alias of it) or a using-declaration;
  - any of those functions bound rather than called (a std::function or a pointer set to
    fopen, &::unlink, an algorithm's argument, a function handed to one that calls its
    std::function parameter to write): the write is counted where the writer is bound, not
    where the parameter is called; the names common as variables (rename, remove, link,
    truncate, system, open) unqualified only where the file declares no variable of that name;
  - the libraries': libxlsxwriter's workbook_new (the workbook is written to the path it is
    given), libzip's zip_open without ZIP_RDONLY, pugixml's save_file.

  file_writers.py <source root> [<allow list>]   check (exit 1 on a fault)
  file_writers.py --list <source root>           print every call found, grouped as the list
  file_writers.py --self-test                    the check against a small tree of its own

What it cannot see: a writer it has no name for (a library call not in the lists), a call
made through a pointer passed on under another name, a macro or a template it cannot
resolve, a QFile's or a QDir's member called on an object whose class it cannot tell from
its declaration in the same file (a member of a class declared in a header). Reading C++
without a compiler: comments, the insides of literals and #include lines are blanked first
(a mode string is read from the source itself); the enclosing function is found from the
braces as the text-to-number check finds it; a namespace alias of std::filesystem is taken
from the file itself and from every header of the program. A member function of another
class with a writer's name is not counted, nor a name the file itself defines as a function
or a local callable ("auto remove = [...]").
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
               # the large-file and suffix spellings of the same calls
               'creat64', 'truncate64', 'ftruncate64', 'tmpfile64', 'mkstemp64', 'mkostemp64', 'mkstemps',
               'mkostemps', 'mkstemps64', 'mkostemps64', 'lchmod', 'lutimes', 'futimes', 'futimesat', 'mkfifoat',
               'mknodat',
               'workbook_new', 'workbook_new_opt',
               # another program run, which may write any file
               'posix_spawn', 'posix_spawnp', 'execv', 'execve', 'execvp', 'execvpe', 'execl', 'execle', 'execlp',
               'fexecve', 'execveat']
# The system calls of those kinds, reached by syscall(SYS_<name>, ...); and the names of every
# writer, looked up by dlsym.
SYSCALL_WRITERS = set(POSIX_CALLS) | {'openat2', 'open_by_handle_at', 'rename', 'fallocate'}
LOOKED_UP_WRITERS = SYSCALL_WRITERS | {'fopen', 'freopen', 'fdopen', 'fopen64', 'freopen64', 'open', 'openat',
                                       'open64', 'openat64', 'remove', 'syscall', 'workbook_new', 'zip_open'}
# Names too common to be told from a variable when they stand bound rather than called: counted
# bound only when qualified ("::rename", "&std::remove").
COMMON_NAMES = {'rename', 'remove', 'link', 'truncate', 'system', 'open'}
# Opened with a mode or flags that may or may not write.
MODE_CALLS = ['fopen', 'freopen', 'fdopen', 'fopen64', 'freopen64']
FLAG_CALLS = ['open', 'openat', 'open64', 'openat64']
WRITE_FLAGS = re.compile(r'\bO_(CREAT|WRONLY|RDWR|TRUNC|APPEND|TMPFILE)\b')
# std::filesystem's operations that change the disk.
FS_CALLS = ['remove', 'remove_all', 'rename', 'copy', 'copy_file', 'copy_symlink', 'create_directory',
            'create_directories', 'create_hard_link', 'create_symlink', 'create_directory_symlink',
            'permissions', 'resize_file', 'last_write_time']
# Qt and library classes whose making writes (or will write) a file.
WRITING_TYPES = ['QPdfWriter', 'QSaveFile', 'QSettings', 'QTemporaryFile', 'QTemporaryDir', 'QLockFile',
                 'QImageWriter', 'QTextDocumentWriter',
                 # a print dialog sets its printer up to print into the file its user names
                 'QPrintDialog',
                 # another program run, which may write any file
                 'QProcess']
STREAM_TYPES = r'\b(?:std\s*::\s*)?(w?ofstream|w?fstream|basic_ofstream|basic_fstream)\b'
QFILE_STATICS = ['remove', 'rename', 'copy', 'link', 'setPermissions', 'resize', 'moveToTrash']
# Static members that write a file or run another program: QTemporaryFile's copy of a file
# into a new temporary file, QProcess's runs.
CLASS_STATICS = {'QTemporaryFile': ['createNativeFile'], 'QProcess': ['execute', 'startDetached']}
# QDir's static members that give a QDir (a member called on what they give is QDir's).
DIR_FACTORIES = {'temp', 'home', 'current', 'root'}
DIR_MEMBERS = ['mkdir', 'mkpath', 'rmdir', 'rmpath', 'removeRecursively']
# The members of a file (QFile and its kin) and of a QDir that change the disk, counted as the
# class's own kind ("QFile::remove") when called on an object of that class or bound.
FILE_CLASSES = {'QFile', 'QSaveFile', 'QTemporaryFile', 'QFileDevice'}
FILE_MEMBERS = QFILE_STATICS + ['setFileTime']
DIR_CHANGES = ['remove', 'rename']
OPEN_WRITE_FLAGS = re.compile(r'\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b')
OPEN_READ_FLAGS = re.compile(r'\b(ReadOnly|Text|Unbuffered|ExistingOnly|NotOpen)\b')
# QIODevice's open mode bits that write: WriteOnly, Append, Truncate, NewOnly.
OPEN_WRITE_BITS = 0x2 | 0x4 | 0x8 | 0x40
STREAM_FLAGS = re.compile(r'\bios(?:_base)?\s*::\s*(\w+)')
STREAM_WRITE_FLAGS = {'out', 'app', 'trunc', 'noreplace'}
MEMORY_DEVICES = {'QBuffer'}
# Streams whose open reads (an input stream), or whose making is counted already (a file
# stream that may write): their open is not counted again.
READ_STREAMS = {'ifstream', 'wifstream', 'basic_ifstream', 'istringstream', 'stringstream'}
COUNTED_STREAMS = {'ofstream', 'wofstream', 'fstream', 'wfstream', 'basic_ofstream', 'basic_fstream'}

ANY_WRITER = re.compile(
    r'\b(' + '|'.join(POSIX_CALLS + MODE_CALLS + FLAG_CALLS + FS_CALLS + WRITING_TYPES + DIR_MEMBERS +
                      ['setOutputFileName', 'save', 'save_file', 'zip_open', 'remove', 'ofstream', 'fstream',
                       'QFile', 'QDir', 'filebuf', 'open', 'createNativeFile', 'syscall', 'dlsym', 'dlvsym']) + r')\b')
# A using-directive or using-declaration of std::filesystem (or of an alias of it): its
# operations are then called without a qualifier.
FS_USING = re.compile(r'\busing\s+namespace\s+(?:::)?\s*([\w:\s]+?)\s*;')
FS_USING_NAME = re.compile(r'\busing\s+(?:::)?\s*std\s*::\s*filesystem\s*::\s*(\w+)\s*;')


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
    """The class named in the last declaration of `name` before `before` (None when none): the
    class a smart pointer or a template holds ("std::unique_ptr<QFile> f" is a QFile), the
    class made for an "auto" ("auto f = std::make_unique<QFile>(p)", "auto* d = new QDir")."""
    pattern = re.compile(r'([\w:<>]+)\s*[&*]*\s*\b' + re.escape(name) + r'\s*(=|;|,|\)|\{|\()')
    found = None
    for m in pattern.finditer(text, 0, before):
        if m.group(1) not in ('return', 'else', 'case'):
            found = m
    if not found:
        return None
    kind = found.group(1)
    if kind == 'auto' and found.group(2) == '=':
        init = text[found.end():text.find(';', found.end())]
        made = re.match(r'\s*(?:new\s+|(?:std\s*::\s*)?make_(?:unique|shared)\s*<\s*)?([\w:]+)', init)
        kind = made.group(1) if made else kind
    inner = re.findall(r'<\s*([\w:]+)\s*>', kind)
    return re.sub(r'^.*::', '', inner[-1] if inner else re.sub(r'<.*', '', kind))


def receiver_class(text, before_dot, at):
    """The class of the object before a member call's "." or "->" ending at `at`: the declared
    class of a name, or the class of a temporary made in place ("QFile(p).remove()",
    "QDir().rename(a, b)"); None when it cannot be told."""
    m = re.search(r'([A-Za-z_]\w*)\s*$', before_dot)
    if m:
        return declared_type_name(text, m.group(1), at)
    stripped = before_dot.rstrip()
    if stripped.endswith((')', '}')):
        closing = stripped[-1]
        opening = '(' if closing == ')' else '{'
        close = len(stripped) - 1
        depth = 0
        for k in range(close, -1, -1):
            if before_dot[k] == closing:
                depth += 1
            elif before_dot[k] == opening:
                depth -= 1
                if depth == 0:
                    # A QFileInfo's folder ("QFileInfo(p).dir()", "info.absoluteDir()") is a QDir;
                    # so is the folder of an object whose class cannot be told.
                    member = re.search(r'(\.|->)\s*(dir|absoluteDir)\s*$', before_dot[:k])
                    if member and not before_dot[k + 1:close].strip():
                        owner = receiver_class(text, before_dot[:member.start()], at)
                        return 'QDir' if owner in (None, 'QFileInfo') else None
                    made = re.search(r'(?<![\w.>])((?:[A-Za-z_]\w*\s*::\s*)*)([A-Za-z_]\w*)\s*$', before_dot[:k])
                    if not made:
                        return None
                    # QDir::temp() and its kin give a QDir.
                    qualifiers = re.findall(r'([A-Za-z_]\w*)\s*::', made.group(1))
                    if qualifiers and qualifiers[-1] == 'QDir' and made.group(2) in DIR_FACTORIES:
                        return 'QDir'
                    return made.group(2)
    return None


def open_may_write(arg, receiver):
    """Whether a member open with the argument text `arg` on an object of class `receiver` may
    open a file for writing: a write flag named (Qt's, a stream's, O_...), a mode number with a
    writing bit, or a mode it cannot see (a variable, a call), unless the object is a memory
    device or a stream whose open reads or whose making is counted already."""
    if receiver in MEMORY_DEVICES or receiver in READ_STREAMS or receiver in COUNTED_STREAMS:
        return False
    if not arg.strip():
        return False  # a dialog's or a window's open()
    if OPEN_WRITE_FLAGS.search(arg) or WRITE_FLAGS.search(arg):
        return True
    stream_flags = set(STREAM_FLAGS.findall(arg))
    if stream_flags:
        return bool(stream_flags & STREAM_WRITE_FLAGS)
    parts = split_arguments(arg)
    # The mode: the argument that names read flags (QFile's open(fd, ReadOnly, handle flags)),
    # else the last one (none in a file buffer's open(path)).
    named = [part for part in parts if OPEN_READ_FLAGS.search(part) or re.search(r'\bO_[A-Z]+', part)]
    mode = named[0] if named else parts[-1] if receiver not in ('filebuf', 'wfilebuf', 'basic_filebuf') or len(
        parts) > 1 else ''
    if not mode.strip():
        return receiver not in ('filebuf', 'wfilebuf', 'basic_filebuf')  # a file buffer's open(path) reads
    if re.search(r'\bO_[A-Z]+', mode) or OPEN_READ_FLAGS.search(mode):
        rest = re.sub(r'\b(?:QIODevice(?:Base)?|QFile(?:Device)?|OpenMode(?:Flag)?|O_[A-Z]+|ReadOnly|Text|Unbuffered|'
                      r'ExistingOnly|NotOpen)\b|::|[|(){}\s]', '', mode)
        return bool(rest)  # only read flags: reads; anything else beside them: cannot be seen
    numbers = re.findall(r'\b(0[xX][0-9a-fA-F]+|\d+)[uUlL]*\b', mode)
    rest = re.sub(r'\b(?:QIODevice(?:Base)?|QFile(?:Device)?|OpenMode(?:Flag)?|0[xX][0-9a-fA-F]+[uUlL]*|'
                  r'\d+[uUlL]*)\b|::|[|(){}\s]', '', mode)
    if numbers and not rest:
        return any(int(n, 0) & OPEN_WRITE_BITS for n in numbers)
    return True  # a mode in a variable or a call: it cannot be seen


FS_ALIAS = re.compile(r'namespace\s+([A-Za-z_]\w*)\s*=\s*(?:::)?\s*std\s*::\s*filesystem\b')


STRING_CONSTANT = re.compile(r'\b([A-Za-z_]\w*)\s*(?:\[\s*\])?\s*=\s*"([^"\\]*)"\s*;')


def declared_names(text):
    """Names the file declares as a variable, a parameter or a member ("bool remove = ...",
    "(const auto& open)", "struct stat link {}"): such a name standing alone is the variable."""
    return set(re.findall(r'(?:[\w>]\s+|[&*]\s*)([A-Za-z_]\w*)\s*(?:[=;,){\[]|\(\s*\))', text))


def find_calls(text, src, fs_aliases=(), constants=None):
    """Every call found: (position, kind, argument shown). `text` is blanked, `src` the source
    (for the mode strings of fopen and the symbol names of dlsym); `fs_aliases` the names
    std::filesystem has in the program's headers (an alias the file takes from a header it
    includes); `constants` the string constants of the program's headers, by name."""
    calls = []
    own = local_callables(text)
    constants = dict(constants or {})
    constants.update(STRING_CONSTANT.findall(src))
    fs_names = {'std::filesystem', 'filesystem'} | set(fs_aliases) | set(FS_ALIAS.findall(text))

    def args_at(open_at):
        close = matching_paren(text, open_at)
        return text[open_at + 1:close], close

    def shown(arg):
        return re.sub(r'\s+', ' ', arg).strip()

    def bound_at(start):
        """Whether the name at `start` stands where a function is handed on: after "=", ",",
        "(", "{", "?" or return."""
        before = text[max(0, start - 300):start].rstrip()
        return before.endswith(('=', ',', '(', '{', '?')) or bool(re.search(r'\breturn$', before))

    # Free functions: qualified by "::" or "std::", or not qualified, never a member or
    # another class's function, never a declaration (a type before the name).
    free = POSIX_CALLS + MODE_CALLS + FLAG_CALLS + ['remove']
    # A keyword before "::" is no qualifier ("return ::unlink(p)").
    keyword = r'(?!(?:return|else|case|throw|do|and|or|not|co_return|co_yield)\b)'
    for m in re.finditer(r'(?<![\w.>])((?:' + keyword + r'[A-Za-z_]\w*\s*::\s*|::\s*)*)(' + '|'.join(free)
                         + r')\s*\(', text):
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
    # A writer reached through the system call itself (syscall(SYS_openat, ...),
    # syscall(__NR_renameat2, ...)), counted as that call (an open with flags that only read
    # is not); a number it cannot see is counted as syscall.
    for m in re.finditer(r'(?<![\w.>])((?:std\s*)?::\s*)?syscall\s*\(', text):
        before = text[max(0, m.start() - 200):m.start()].rstrip()
        prev = re.search(r'([A-Za-z_]\w*)\s*$', before)
        if prev and prev.group(1) not in ('return', 'else', 'case', 'throw', 'do', 'and', 'or', 'not'):
            continue  # a declaration or definition
        arg, _ = args_at(m.end() - 1)
        parts = split_arguments(arg)
        number = re.fullmatch(r'\s*(?:SYS_|__NR_)(\w+)\s*', parts[0]) if parts else None
        if not number:
            calls.append((m.start(), 'syscall', shown(arg)))
            continue
        name = number.group(1)
        rest = ','.join(parts[1:])
        if name in FLAG_CALLS:
            if re.search(r'\bO_[A-Z]+', rest) and not WRITE_FLAGS.search(rest):
                continue
        elif name not in SYSCALL_WRITERS:
            continue
        calls.append((m.start(), name, shown(arg)))
    # A writer looked up by its name (dlsym(RTLD_NEXT, "fopen")), counted as that call; a name
    # it cannot see (neither a literal nor a string constant of the program's) as dlsym.
    for m in re.finditer(r'(?<![\w.>])(?:::\s*)?(dlsym|dlvsym)\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        parts = split_arguments(arg)
        if len(parts) < 2:
            continue
        at = m.end() + len(parts[0]) + 1
        symbol = src[at:at + len(parts[1])].strip()
        literal = re.fullmatch(r'"([^"\\]*)"', symbol)
        name = literal.group(1) if literal else constants.get(symbol)
        if name is None:
            calls.append((m.start(), m.group(1), shown(arg)))
        elif name in LOOKED_UP_WRITERS:
            calls.append((m.start(), name, m.group(1)))
    # A writer bound rather than called: a function pointer, a std::function, an algorithm's
    # argument (std::function<FILE*(const char*, const char*)> f = fopen, &::unlink).
    variables = declared_names(text)
    for m in re.finditer(r'(?<![\w.>])(' + '|'.join(free) + r')\b(?!\s*[(<\w])', text):
        name = m.group(1)
        before = text[max(0, m.start() - 300):m.start()].rstrip()
        q = re.search(r'(?:([A-Za-z_]\w*)\s*)?::$', before)
        if q:
            if q.group(1) and q.group(1) != 'std':
                continue  # another class's member of the same name, or a namespace of the program's
            before = before[:q.start()].rstrip()
        elif name in own:
            continue
        before = re.sub(r'&$', '', before).rstrip()
        if name in COMMON_NAMES and not q and name in variables:
            continue
        if before.endswith(('=', ',', '(', '{', '?')) or re.search(r'\breturn$', before):
            calls.append((m.start(), name, 'bound'))
    # std::filesystem's operations, called or bound.
    qualifiers = '|'.join(re.escape(q).replace(r'\:\:', r'\s*::\s*') for q in sorted(fs_names))
    for m in re.finditer(r'\b(?:' + qualifiers + r')\s*::\s*(' + '|'.join(FS_CALLS) + r')\b(\s*\()?', text):
        name = m.group(1)
        if not m.group(2):
            before = re.sub(r'&$', '', text[max(0, m.start() - 300):m.start()].rstrip()).rstrip()
            if before.endswith(('=', ',', '(', '{', '?')) or re.search(r'\breturn$', before):
                calls.append((m.start(), 'filesystem::' + name, 'bound'))
            continue
        arg, _ = args_at(m.end() - 1)
        if name == 'last_write_time' and len(split_arguments(arg)) < 2:
            continue  # asked, not set
        calls.append((m.start(), 'filesystem::' + name, shown(arg)))
    # std::filesystem's operations called without a qualifier, where the file takes them in by
    # a using-directive ("using namespace std::filesystem;", or of an alias of it) or a
    # using-declaration; remove and rename are counted as the C library's above.
    directives = [re.sub(r'\s+', '', d).lstrip(':') for d in FS_USING.findall(text)]
    taken = set(FS_USING_NAME.findall(text))
    if any(d in ('std::filesystem', 'filesystem') or d in fs_names for d in directives):
        taken |= set(FS_CALLS)
    taken -= set(free)
    if taken:
        for m in re.finditer(r'(?<![\w.>:])(' + '|'.join(sorted(taken)) + r')\s*\(', text):
            name = m.group(1)
            if name in own:
                continue
            before = text[max(0, m.start() - 200):m.start()].rstrip()
            prev = re.search(r'([A-Za-z_]\w*)\s*$', before)
            if prev and prev.group(1) not in ('return', 'else', 'case', 'throw', 'do', 'and', 'or', 'not'):
                continue  # a declaration or definition
            arg, _ = args_at(m.end() - 1)
            if name == 'last_write_time' and len(split_arguments(arg)) < 2:
                continue  # asked, not set
            calls.append((m.start(), 'filesystem::' + name, shown(arg)))
    # Static members that write a file or run another program (QTemporaryFile::createNativeFile,
    # QProcess::execute, QProcess::startDetached).
    for cls, names in CLASS_STATICS.items():
        for m in re.finditer(r'(?<![\w.>])' + cls + r'\s*::\s*(' + '|'.join(names) + r')\b', text):
            rest = text[m.end():].lstrip()
            if rest.startswith('('):
                arg, _ = args_at(m.end() + text[m.end():].index('('))
                calls.append((m.start(), cls + '::' + m.group(1), shown(arg)))
            elif re.search(r'&\s*$', text[max(0, m.start() - 20):m.start()]) or bound_at(m.start()):
                calls.append((m.start(), cls + '::' + m.group(1), 'bound'))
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
    # Made by a factory: std::make_unique<QSaveFile>(path), QSharedPointer<QPdfWriter>::create(p).
    for m in re.finditer(r'\b(?:make_unique|make_shared|allocate_shared|make_unique_for_overwrite)\s*<\s*('
                         + '|'.join(WRITING_TYPES) + r')\s*>|\bQSharedPointer\s*<\s*('
                         + '|'.join(WRITING_TYPES) + r')\s*>\s*::\s*create\b', text):
        calls.append((m.start(), m.group(1) or m.group(2), ''))
    # File streams.
    for m in re.finditer(STREAM_TYPES, text):
        calls.append((m.start(), m.group(1), ''))
    # A device or a file buffer opened for writing (a memory buffer is not a file), its mode
    # named, a number, or one it cannot see.
    for m in re.finditer(r'(\.|->)\s*open\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        receiver = receiver_class(text, text[max(0, m.start() - 300):m.start()], m.start())
        if open_may_write(arg, receiver):
            calls.append((m.start(), 'open-for-writing', shown(arg)))
    # A file buffer opened by its class's name: std::filebuf::open(p, std::ios::out).
    for m in re.finditer(r'\b((?:w)?filebuf|basic_filebuf)\s*(?:<[^<>;]*>)?\s*::\s*open\s*\(', text):
        arg, _ = args_at(m.end() - 1)
        if open_may_write(arg, m.group(1)):
            calls.append((m.start(), 'open-for-writing', shown(arg)))
    for m in re.finditer(r'\b(?:QFile|QTemporaryFile)\s*::\s*(' + '|'.join(QFILE_STATICS) + r')\b(\s*\()?', text):
        if re.search(r'&\s*$', text[max(0, m.start() - 20):m.start()]):
            continue  # bound, below
        if not m.group(2):
            # A static member bound without "&" (Apply(QFile::remove, p)).
            if bound_at(m.start()):
                calls.append((m.start(), 'QFile::' + m.group(1), 'bound'))
            continue
        arg, _ = args_at(m.end() - 1)
        calls.append((m.start(), 'QFile::' + m.group(1), shown(arg)))
    # A file's or a folder's member that changes the disk, called on an object of its class
    # (file.remove(), QFile(p).rename(q), dir->remove(name), QDir().rename(a, b)), or named
    # as QDir's (QDir::remove(name) in a class of its own) or bound (&QFile::remove).
    members = sorted(set(FILE_MEMBERS + DIR_CHANGES))
    for m in re.finditer(r'(\.|->)\s*(' + '|'.join(members) + r')\s*\(', text):
        receiver = receiver_class(text, text[max(0, m.start() - 300):m.start()], m.start())
        if receiver in FILE_CLASSES and m.group(2) in FILE_MEMBERS:
            kind = 'QFile::' + m.group(2)
        elif receiver == 'QDir' and m.group(2) in DIR_CHANGES:
            kind = 'QDir::' + m.group(2)
        else:
            continue
        arg, _ = args_at(m.end() - 1)
        calls.append((m.start(2), kind, shown(arg)))
    for m in re.finditer(r'(?<![\w.>])QDir\s*::\s*(' + '|'.join(DIR_CHANGES) + r')\s*\(', text):
        if re.search(r'&\s*$', text[max(0, m.start() - 20):m.start()]):
            continue  # bound, below
        arg, _ = args_at(m.end() - 1)
        calls.append((m.start(), 'QDir::' + m.group(1), shown(arg)))
    for m in re.finditer(r'&\s*(QFile|QSaveFile|QTemporaryFile|QFileDevice|QDir)\s*::\s*(' + '|'.join(members)
                         + r')\b', text):
        if m.group(1) == 'QDir' and m.group(2) not in DIR_CHANGES:
            continue
        if m.group(1) != 'QDir' and m.group(2) not in FILE_MEMBERS:
            continue
        calls.append((m.start(1), ('QDir::' if m.group(1) == 'QDir' else 'QFile::') + m.group(2), 'bound'))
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
    """Every call in the program's code, the writer's own folder too: list of (file, line,
    function, call, argument)."""
    found = []
    sources = {}
    for rel in product_files(root):
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as fh:
            sources[rel] = fh.read()
    aliases = set()
    constants = {}
    for rel, src in sources.items():
        if rel.endswith(('.h', '.hpp')):
            aliases |= set(FS_ALIAS.findall(blank_literals_and_comments(src)))
            constants.update(STRING_CONSTANT.findall(src))
    for rel, src in sources.items():
        if not ANY_WRITER.search(src):
            continue
        text = blank_includes(blank_literals_and_comments(src))
        calls = find_calls(text, src, aliases, constants)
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
            if listed == 0 and rel.startswith(WRITER_FOLDER):
                problems.append(f'{rel}:{line}: {call} in {func}: a call of the writer itself that the allow list does '
                                f'not name ({os.path.basename(allowed_path)}): make it through the writer\'s own '
                                f'functions (NewFile, HeldFolder), or list the function with what it writes and the '
                                f'rule it keeps')
            elif listed == 0:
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
SELF_TEST_SPELLINGS = (
    '#include <QTextDocumentWriter>\n'
    'namespace tw {\n'
    'void Spellings(const QString& path, QIODevice::OpenMode mode, const char* p) {\n'
    '  QFile file(path);\n'
    '  file.remove();\n'
    '  file.rename(path + QStringLiteral("x"));\n'
    '  QFile(path).copy(path);\n'
    '  QDir dir(path);\n'
    '  dir.remove(QStringLiteral("a"));\n'
    '  QDir().rename(path, path);\n'
    '  auto saved = std::make_unique<QSaveFile>(path);\n'
    '  auto pdf = std::make_shared<QPdfWriter>(path);\n'
    '  file.open(mode);\n'
    '  file.open(QIODevice::OpenMode(0x2));\n'
    '  file.open(QIODevice::OpenMode(0x1));\n'
    '  file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);\n'
    '  FILE* out = fopen64(p, "w");\n'
    '  FILE* in = fopen64(p, "r");\n'
    '  std::filebuf buf;\n'
    '  buf.open(p, std::ios::out | std::ios::binary);\n'
    '  buf.open(p, std::ios::in);\n'
    '  std::ifstream stream;\n'
    '  stream.open(p);\n'
    '  QTextDocumentWriter writer(path);\n'
    '  std::function<FILE*(const char*, const char*)> opener = fopen;\n'
    '  auto remover = &QDir::remove;\n'
    '  names.remove(3);\n'
    '  dialog.open();\n'
    '  struct stat link {};\n'
    '  Look(p, &link);\n'
    '}\n'
    'int Drop(const char* p) { return ::unlink(p); }\n'
    '}  // namespace tw\n')
SELF_TEST_RUNS = (
    'namespace tw {\n'
    'void Runs(const QString& path, char** argv) {\n'
    '  QProcess process;\n'
    '  QProcess::execute(path, {});\n'
    '  auto* other = new QProcess(this);\n'
    '  ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ);\n'
    '  execvp("rm", argv);\n'
    '  QTemporaryFile::createNativeFile(path);\n'
    '  QDir(path).remove(QStringLiteral("a"));\n'
    '  QDir{path}.remove(QStringLiteral("b"));\n'
    '  QDir::temp().remove(path);\n'
    '  QDir::tempPath();\n'
    '}\n'
    '}  // namespace tw\n')
SELF_TEST_USING = (
    'using namespace std::filesystem;\n'
    'namespace tw {\n'
    'void Copied(const path& p) {\n'
    '  copy_file(p, p);\n'
    '  (void)last_write_time(p);\n'
    '  bool create_directories(int);\n'
    '}\n'
    '}  // namespace tw\n')
SELF_TEST_INDIRECT = (
    'namespace tw {\n'
    'void Indirect(const char* p, const QString& q, void* lib) {\n'
    '  ::syscall(SYS_openat, AT_FDCWD, p, O_WRONLY | O_CREAT, 0600);\n'
    '  syscall(SYS_renameat2, AT_FDCWD, p, AT_FDCWD, p, RENAME_NOREPLACE);\n'
    '  syscall(number, p);\n'
    '  syscall(SYS_openat, AT_FDCWD, p, O_RDONLY);\n'
    '  syscall(SYS_getdents64, 3, buffer, 64);\n'
    '  QFileInfo(q).dir().remove(QStringLiteral("a"));\n'
    '  QFileInfo info(q);\n'
    '  info.absoluteDir().rename(q, q);\n'
    '  HeldFolder{q}.dir().remove(q);\n'
    '  auto* open = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));\n'
    '  dlsym(lib, kDropName);\n'
    '  dlsym(lib, kInitName);\n'
    '  dlsym(lib, name);\n'
    '}\n'
    'bool WriteWith(const std::function<bool(const QString&)>& write, const QString& q) { return write(q); }\n'
    'void Handed(const QString& q, const char* p) {\n'
    '  WriteWith(QFile::remove, q);\n'
    '  std::function<int(const char*, const char*)> mover = rename;\n'
    '  bool remove = true;\n'
    '  Keep(p, remove);\n'
    '}\n'
    '}  // namespace tw\n')
SELF_TEST_HEADER = (
    'class HeldFolder;\n'
    'inline constexpr const char* kDropName = "unlink";\n'
    'inline constexpr const char* kInitName = "Init";\n')
SELF_TEST_ALLOWED = (
    '# comment\n'
    'ui/print.cpp | Pages | QPdfWriter | a PDF in memory | the bytes go to the writer\n'
    'ui/other.cpp | Tidy | filesystem::remove_all, fchmod x3 | a folder of its own | made by it\n'
    'ui/other.cpp | Gone | unlink | nothing | a stale entry\n'
    'platform/fs/w.cpp | Put | rename | a file | the writer\n')


def self_test():
    """The check against a small tree of its own: an unlisted setOutputFileName, file stream,
    fopen for appending, open with O_CREAT or with flags it cannot see, QFile opened to write and
    an image saved and a print dialog made each fail it by file, line and call, and so do the
    other spellings of a write: a QFile's and a QDir's member remove, rename and copy (on an
    object or a temporary), a QSaveFile or QPdfWriter made by make_unique or make_shared, an open
    whose mode is a variable or a number with a writing bit, fopen64 for writing, a file
    buffer opened for output, a QTextDocumentWriter, fopen bound to a std::function, QDir's
    remove bound, a writer returned ("return ::unlink(p)"), a QProcess made or run by its static
    members, posix_spawn and exec, QTemporaryFile::createNativeFile, a QDir's remove on a
    temporary (made with parentheses or braces, or given by QDir::temp()), copy_file called
    under "using namespace std::filesystem", openat and renameat2 reached through syscall and a
    system call whose number it cannot see, a QDir's remove and rename on a QFileInfo's dir() or
    absoluteDir(), fopen looked up by dlsym (by a literal or a header's constant) and a symbol it
    cannot see looked up, QFile::remove handed without "&" to a function that calls its
    std::function parameter, rename bound to a std::function where the file has no variable of
    that name, and an unlisted call in the writer's own folder; a listed QPdfWriter and a
    listed call of the writer pass; a read (fopen "rb", fopen64 "r", open O_RDONLY, also through
    syscall, an open with ReadOnly or the number 0x1, a file buffer or an input stream opened
    to read), a system call that writes no file, a symbol of another name looked up, a
    folder's dir() of a class it tells is no QFileInfo, a QBuffer, a painter's save(), a list's
    remove, a dialog's open(), std::remove of a range, a local callable, a variable named like
    a writer (also handed on), a time asked, comments, literals, #include lines and tests/
    are not counted; a count above the calls found and a stale entry fail."""
    import tempfile
    faults = []
    with tempfile.TemporaryDirectory(prefix='tw_file_writers_') as root:
        files = {'ui/print.cpp': SELF_TEST_PRINT, 'ui/other.cpp': SELF_TEST_OTHER,
                 'ui/spell.cpp': SELF_TEST_SPELLINGS, 'ui/run.cpp': SELF_TEST_RUNS, 'ui/using.cpp': SELF_TEST_USING,
                 'ui/indirect.cpp': SELF_TEST_INDIRECT, 'ui/names.h': SELF_TEST_HEADER,
                 'platform/fs/w.cpp': 'void Put() { ::rename("a", "b"); }\nvoid Other() { ::unlink("c"); }\n',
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
            ('ui/other.cpp', 11, 'Tidy', 'QPrintDialog'),
            ('ui/spell.cpp', 5, 'Spellings', 'QFile::remove'),
            ('ui/spell.cpp', 6, 'Spellings', 'QFile::rename'),
            ('ui/spell.cpp', 7, 'Spellings', 'QFile::copy'),
            ('ui/spell.cpp', 9, 'Spellings', 'QDir::remove'),
            ('ui/spell.cpp', 10, 'Spellings', 'QDir::rename'),
            ('ui/spell.cpp', 11, 'Spellings', 'QSaveFile'),
            ('ui/spell.cpp', 12, 'Spellings', 'QPdfWriter'),
            ('ui/spell.cpp', 13, 'Spellings', 'open-for-writing'),
            ('ui/spell.cpp', 14, 'Spellings', 'open-for-writing'),
            ('ui/spell.cpp', 17, 'Spellings', 'fopen64'),
            ('ui/spell.cpp', 20, 'Spellings', 'open-for-writing'),
            ('ui/spell.cpp', 24, 'Spellings', 'QTextDocumentWriter'),
            ('ui/spell.cpp', 25, 'Spellings', 'fopen'),
            ('ui/spell.cpp', 26, 'Spellings', 'QDir::remove'),
            ('ui/spell.cpp', 32, 'Drop', 'unlink'),
            ('ui/run.cpp', 3, 'Runs', 'QProcess'),
            ('ui/run.cpp', 4, 'Runs', 'QProcess::execute'),
            ('ui/run.cpp', 5, 'Runs', 'QProcess'),
            ('ui/run.cpp', 6, 'Runs', 'posix_spawn'),
            ('ui/run.cpp', 7, 'Runs', 'execvp'),
            ('ui/run.cpp', 8, 'Runs', 'QTemporaryFile::createNativeFile'),
            ('ui/run.cpp', 9, 'Runs', 'QDir::remove'),
            ('ui/run.cpp', 10, 'Runs', 'QDir::remove'),
            ('ui/run.cpp', 11, 'Runs', 'QDir::remove'),
            ('ui/using.cpp', 4, 'Copied', 'filesystem::copy_file'),
            ('ui/indirect.cpp', 3, 'Indirect', 'openat'),
            ('ui/indirect.cpp', 4, 'Indirect', 'renameat2'),
            ('ui/indirect.cpp', 5, 'Indirect', 'syscall'),
            ('ui/indirect.cpp', 8, 'Indirect', 'QDir::remove'),
            ('ui/indirect.cpp', 10, 'Indirect', 'QDir::rename'),
            ('ui/indirect.cpp', 12, 'Indirect', 'fopen'),
            ('ui/indirect.cpp', 13, 'Indirect', 'unlink'),
            ('ui/indirect.cpp', 15, 'Indirect', 'dlsym'),
            ('ui/indirect.cpp', 19, 'Handed', 'QFile::remove'),
            ('ui/indirect.cpp', 20, 'Handed', 'rename'),
            ('platform/fs/w.cpp', 1, 'Put', 'rename'),
            ('platform/fs/w.cpp', 2, 'Other', 'unlink')])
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
            ('ui/spell.cpp:5: QFile::remove in Spellings', 'a QFile removed by its member'),
            ('ui/spell.cpp:6: QFile::rename(path + QStringLiteral(" ")) in Spellings', 'a QFile renamed by its member'),
            ('ui/spell.cpp:7: QFile::copy(path) in Spellings', 'a temporary QFile copied'),
            ('ui/spell.cpp:9: QDir::remove(QStringLiteral(" ")) in Spellings', 'a file removed by a QDir'),
            ('ui/spell.cpp:10: QDir::rename(path, path) in Spellings', 'a file renamed by a temporary QDir'),
            ('ui/spell.cpp:11: QSaveFile in Spellings', 'a QSaveFile made by make_unique'),
            ('ui/spell.cpp:12: QPdfWriter in Spellings', 'a QPdfWriter made by make_shared'),
            ('ui/spell.cpp:13: open-for-writing(mode) in Spellings', 'an open with its mode in a variable'),
            ('ui/spell.cpp:14: open-for-writing(QIODevice::OpenMode(0x2)) in Spellings', 'an open with a mode number'),
            ('ui/spell.cpp:17: fopen64(p, " ") in Spellings', 'fopen64 for writing'),
            ('ui/spell.cpp:20: open-for-writing(p, std::ios::out | std::ios::binary) in Spellings',
             'a file buffer opened for output'),
            ('ui/spell.cpp:24: QTextDocumentWriter in Spellings', 'a QTextDocumentWriter'),
            ('ui/spell.cpp:25: fopen(bound) in Spellings', 'fopen bound to a std::function'),
            ('ui/spell.cpp:26: QDir::remove(bound) in Spellings', "QDir's remove bound"),
            ('ui/spell.cpp:32: unlink(p) in Drop', 'a writer returned'),
            ('ui/run.cpp:3: QProcess in Runs', 'a QProcess made'),
            ('ui/run.cpp:4: QProcess::execute(path, {}) in Runs', 'a program run by QProcess::execute'),
            ('ui/run.cpp:5: QProcess in Runs', 'a QProcess made by new'),
            ('ui/run.cpp:6: posix_spawn(&pid, " ", nullptr, nullptr, argv, environ) in Runs', 'posix_spawn'),
            ('ui/run.cpp:7: execvp(" ", argv) in Runs', 'an exec'),
            ('ui/run.cpp:8: QTemporaryFile::createNativeFile(path) in Runs', 'QTemporaryFile::createNativeFile'),
            ('ui/run.cpp:9: QDir::remove(QStringLiteral(" ")) in Runs', "a temporary QDir's remove"),
            ('ui/run.cpp:10: QDir::remove(QStringLiteral(" ")) in Runs', "a QDir made with braces, its remove"),
            ('ui/run.cpp:11: QDir::remove(path) in Runs', "the remove of the QDir QDir::temp() gives"),
            ('ui/using.cpp:4: filesystem::copy_file(p, p) in Copied', 'copy_file under using namespace '
             'std::filesystem'),
            ('ui/indirect.cpp:3: openat(SYS_openat, AT_FDCWD, p, O_WRONLY | O_CREAT, 0600) in Indirect',
             'openat through syscall'),
            ('ui/indirect.cpp:4: renameat2(SYS_renameat2, ', 'renameat2 through syscall'),
            ('ui/indirect.cpp:5: syscall(number, p) in Indirect', 'a system call it cannot see'),
            ('ui/indirect.cpp:8: QDir::remove(QStringLiteral(" ")) in Indirect', "the remove of a QFileInfo's dir()"),
            ('ui/indirect.cpp:10: QDir::rename(q, q) in Indirect', "the rename of a QFileInfo's absoluteDir()"),
            ('ui/indirect.cpp:12: fopen(dlsym) in Indirect', 'fopen looked up by dlsym'),
            ('ui/indirect.cpp:13: unlink(dlsym) in Indirect', "unlink looked up by a header's constant"),
            ('ui/indirect.cpp:15: dlsym(lib, name) in Indirect', 'a symbol it cannot see looked up'),
            ('ui/indirect.cpp:19: QFile::remove(bound) in Handed', 'QFile::remove handed to a std::function '
             'parameter without "&"'),
            ('ui/indirect.cpp:20: rename(bound) in Handed', 'rename bound to a std::function where the file has no '
             'variable of that name'),
            ('platform/fs/w.cpp:2: unlink(" ") in Other: a call of the writer itself that the allow list does not '
             'name', "an unlisted call in the writer's folder"),
            ('| Tidy | fchmod: the allow list names 3 calls of fchmod, 2 found', 'a count above the calls found'),
            ('| Gone | unlink: the allow list names 1 call of unlink, 0 found; take it off', 'a stale entry')]
        for start, what in wanted:
            if not any(start in p for p in problems):
                faults.append(f'{what} is not named ("{start}")')
        if len(problems) != len(wanted):
            faults.append(f'{len(problems)} faults, expected {len(wanted)}: {problems}')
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
    print(f'file writers: {len(found)} calls, the writer\'s own ({WRITER_FOLDER}) among them, each counted in one of '
          f'the {len(entries)} listed places')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
