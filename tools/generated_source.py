"""What the generators of committed C++ sources share: the repository root,
the number of systems, C string literals of table texts, and writing the
source or checking that the committed one is current."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SYSTEMS = 40


class TableError(Exception):
    pass


def c_string(text):
    if any(ord(c) < 0x20 for c in text):
        raise TableError('control character in %r' % text)
    return '"%s"' % text.replace('\\', '\\\\').replace('"', '\\"')


def write_or_check(tool, output, text, check):
    """Writes text to output; with check, only compares (1 when out of date)."""
    if check:
        current = output.read_text(encoding='utf-8') if output.exists() else ''
        if current != text:
            print('%s: %s is out of date' % (tool, output), file=sys.stderr)
            return 1
        return 0
    output.write_text(text, encoding='utf-8', newline='\n')
    return 0
