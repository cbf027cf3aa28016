#!/usr/bin/env python3
"""Generates platform/pdf/FontCoverage.cpp: the code points that a converted
report draws on this system.

Once the font tool has converted a report, its text is UTF-16 shown through
the CMap UniJIS-UTF16-H in the CID font "MS-Gothic", which the file names but
does not embed. A viewer then draws each CID with the Japanese font that the
fontconfig alias of tools/fontconfig chooses, and a CID that font has no
glyph for comes out as the empty box of the not-defined glyph. So a code point
counts only where the CMap maps it to a CID (not to 0: the control codes draw
nothing) and poppler draws that CID here with a glyph of its own: every such
code point is set in a page of the converted form, the pages are rendered
with pdftoppm, and each cell is compared with a cell showing CID 0.

The generated source is committed; the build does not run this script.
  tools/cid_coverage.py           rewrite the generated source
  tools/cid_coverage.py --check   exit 1 if the committed source is not what
                                  this system gives; 77 when it cannot tell
                                  (no CMap or no pdftoppm)
Needs poppler-data, poppler-utils, fonts-ipafont-gothic and the alias, as
tools/deps.sh installs them.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from generated_source import ROOT, write_or_check

CMAP = pathlib.Path('/usr/share/poppler/cMap/Adobe-Japan1/UniJIS-UTF16-H')
OUTPUT = ROOT / 'platform/pdf/FontCoverage.cpp'
CANNOT_TELL = 77

# The probe pages: cells of 24 points on A4, each glyph 12 points tall and
# 6 points in from its cell's edges so that no ink reaches a neighbour;
# rendered at 144 dpi every cell starts on a whole pixel and draws the same
# glyph to the same pixels.
CELL = 24
LEFT = 20
TOP = 20
COLUMNS = (595 - 2 * LEFT) // CELL
ROWS = (842 - 2 * TOP) // CELL
SCALE = 2  # pixels per point at 144 dpi


def code_point(hex_text):
    units = bytes.fromhex(hex_text)
    if len(units) == 2:
        return int.from_bytes(units, 'big')
    high = int.from_bytes(units[:2], 'big')
    low = int.from_bytes(units[2:], 'big')
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)


def mapped_code_points(path):
    """The code points the CMap maps to a CID other than 0."""
    text = path.read_text(encoding='latin-1')
    mapped = set()
    for section in re.finditer(r'begincid(char|range)(.*?)endcid\1', text, re.S):
        for line in section.group(2).strip().splitlines():
            codes = re.findall(r'<([0-9a-fA-F]+)>', line)
            cid = int(line.split()[-1])
            first = code_point(codes[0])
            last = code_point(codes[1]) if section.group(1) == 'range' else first
            if cid != 0:
                mapped.update(range(first, last + 1))
    return sorted(mapped)


def utf16_hex(c):
    if c < 0x10000:
        return '%04X' % c
    v = c - 0x10000
    return '%04X%04X' % (0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF))


def cell_origin(index):
    """Lower left corner of cell `index` of a page, in points."""
    row, column = divmod(index, COLUMNS)
    return LEFT + column * CELL, 842 - TOP - (row + 1) * CELL


def probe_pdf(pages):
    """A PDF in the font tool's converted form: /F1 shows UTF-16 through
    UniJIS-UTF16-H, /F0 shows CIDs as they are; cell 0 of every page shows
    CID 0, the others the code points of `pages`."""
    widths = '500 ' * 95
    objects = {
        1: '<</Type/Catalog/Pages 2 0 R>>',
        3: '<</Type/Font/Subtype/Type0/BaseFont/MS-Gothic-UniJIS-UTF16-H/Encoding/UniJIS-UTF16-H'
           '/DescendantFonts[5 0 R]>>',
        4: '<</Type/Font/Subtype/Type0/BaseFont/MS-Gothic-Identity-H/Encoding/Identity-H/DescendantFonts[5 0 R]>>',
        5: '<</Type/Font/Subtype/CIDFontType0/BaseFont/MS-Gothic/CIDSystemInfo<</Registry(Adobe)/Ordering(Japan1)'
           '/Supplement 2>>/FontDescriptor 6 0 R/W [1 [' + widths + '] 231 325 500 631 [ 500 ] 326 389 500]>>',
        6: '<</Type/FontDescriptor/FontName/MS-Gothic/Flags 6/FontBBox[0 -200 1000 900]/ItalicAngle 0/Ascent 800'
           '/Descent -200/CapHeight 800/StemV 60>>',
    }
    kids = []
    number = 7
    for page in pages:
        x, y = cell_origin(0)
        content = ['BT /F0 12 Tf %d %d Td <0000> Tj ET' % (x + 6, y + 6)]
        for index, c in enumerate(page, 1):
            x, y = cell_origin(index)
            content.append('BT /F1 12 Tf %d %d Td <%s> Tj ET' % (x + 6, y + 6, utf16_hex(c)))
        stream = '\n'.join(content) + '\n'
        objects[number] = '<</Length %d>>stream\n%sendstream' % (len(stream), stream)
        objects[number + 1] = ('<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]'
                               '/Resources<</Font<</F0 4 0 R/F1 3 0 R>>>>/Contents %d 0 R>>' % number)
        kids.append(number + 1)
        number += 2
    objects[2] = '<</Type/Pages/Kids[%s]/Count %d>>' % (' '.join('%d 0 R' % k for k in kids), len(kids))
    out = bytearray(b'%PDF-1.4\n')
    offsets = {}
    for k in sorted(objects):
        offsets[k] = len(out)
        out += ('%d 0 obj\n%s\nendobj\n' % (k, objects[k])).encode('latin-1')
    xref = len(out)
    out += ('xref\n0 %d\n0000000000 65535 f \n' % number).encode('ascii')
    for k in range(1, number):
        out += ('%010d 00000 n \n' % offsets[k]).encode('ascii')
    out += ('trailer\n<</Size %d/Root 1 0 R>>\nstartxref\n%d\n%%%%EOF\n' % (number, xref)).encode('ascii')
    return bytes(out)


def read_pgm(path):
    data = path.read_bytes()
    fields = data.split(maxsplit=4)
    if fields[0] != b'P5' or int(fields[3]) != 255:
        raise ValueError('%s: not an 8-bit grey PGM' % path)
    return int(fields[1]), fields[4]


def cell_pixels(width, pixels, index):
    x, y = cell_origin(index)
    left = x * SCALE
    top = (842 - y - CELL) * SCALE
    size = CELL * SCALE
    return b''.join(pixels[(top + row) * width + left:(top + row) * width + left + size] for row in range(size))


def drawn_code_points(candidates):
    per_page = COLUMNS * ROWS - 1
    pages = [candidates[i:i + per_page] for i in range(0, len(candidates), per_page)]
    drawn = []
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / 'probe.pdf').write_bytes(probe_pdf(pages))
        subprocess.run(['pdftoppm', '-r', str(72 * SCALE), '-gray', str(folder / 'probe.pdf'), str(folder / 'page')],
                       check=True, stderr=subprocess.DEVNULL)
        images = sorted(folder.glob('page-*.pgm'))
        if len(images) != len(pages):
            raise RuntimeError('pdftoppm rendered %d of %d pages' % (len(images), len(pages)))
        for page, image in zip(pages, images):
            width, pixels = read_pgm(image)
            missing = cell_pixels(width, pixels, 0)
            drawn += [c for index, c in enumerate(page, 1) if cell_pixels(width, pixels, index) != missing]
    return drawn


def ranges_of(code_points):
    ranges = []
    for c in code_points:
        if ranges and ranges[-1][1] == c - 1:
            ranges[-1][1] = c
        else:
            ranges.append([c, c])
    return ranges


def generate(drawn):
    ranges = ranges_of(drawn)
    out = ['// Generated by tools/cid_coverage.py from the CMap UniJIS-UTF16-H and what poppler draws of it\n'
           '// with the Japanese font of the fontconfig alias; do not edit.\n'
           '#include "platform/pdf/FontSet.h"\n\n#include <algorithm>\n#include <bitset>\n#include <iterator>\n\n'
           'namespace pdf {\nnamespace {\n\n'
           'struct Range {\n    char32_t first, last;\n};\n\n'
           '// %d ranges, %d code points.\nconstexpr Range kShown[] = {\n' % (len(ranges), len(drawn))]
    for i in range(0, len(ranges), 5):
        out.append('    %s,\n' % ', '.join('{0x%04X, 0x%04X}' % (a, b) for a, b in ranges[i:i + 5]))
    out.append("""};

} // namespace

bool FontMetrics::Shows(char32_t c)
{
    // The basic plane, where nearly all text lies, is looked up in a bitmap.
    static const std::bitset<0x10000> basic = [] {
        std::bitset<0x10000> bits;
        for (const Range& range : kShown) {
            for (char32_t v = range.first; v <= range.last && v < 0x10000; ++v)
                bits.set(v);
        }
        return bits;
    }();
    if (c < 0x10000)
        return basic.test(c);
    const auto* range = std::upper_bound(std::begin(kShown), std::end(kShown), c,
                                         [](char32_t v, const Range& r) { return v < r.first; });
    return range != std::begin(kShown) && c <= std::prev(range)->last;
}

} // namespace pdf
""")
    return ''.join(out)


def counted(source):
    """The code points a generated source counts as shown."""
    shown = set()
    for first, last in re.findall(r'\{0x([0-9A-F]+), 0x([0-9A-F]+)\}', source):
        shown.update(range(int(first, 16), int(last, 16) + 1))
    return shown


def main(argv):
    check = argv[1:] == ['--check']
    if not CMAP.exists() or shutil.which('pdftoppm') is None:
        print('cid_coverage: needs %s and pdftoppm' % CMAP, file=sys.stderr)
        return CANNOT_TELL if check else 1
    drawn = drawn_code_points(mapped_code_points(CMAP))
    result = write_or_check('cid_coverage', OUTPUT, generate(drawn), check)
    if result != 0 and OUTPUT.exists():
        table = counted(OUTPUT.read_text(encoding='utf-8'))
        for what, codes in (('counted but not drawn here', table - set(drawn)),
                            ('drawn here but not counted', set(drawn) - table)):
            if codes:
                print('  %d %s: %s' % (len(codes), what, ' '.join('U+%04X' % c for c in sorted(codes)[:20])),
                      file=sys.stderr)
    return result


if __name__ == '__main__':
    sys.exit(main(sys.argv))
