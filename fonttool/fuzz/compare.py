#!/usr/bin/env python3
"""Compares a PDF file with the font tool's rewrite of it, as other readers
read them: the objects reachable from the trailer (as qpdf reads them) and
the text of each page (as poppler reads them), and that pdftotext has no
complaint about the rewrite that it did not have about the original.

    fonttool/fuzz/compare.py BEFORE AFTER [BEFORE AFTER ...]

Prints "FAIL BEFORE:" and the first differences of each pair that differs
(or that a reader cannot read) and exits 1 when any does.

What the rewrite changes on purpose is left out: fonts (the resources point
at a new one), the data of the streams a page draws with its resources (its
content, and forms, tiling patterns and annotation appearances without
resources of their own: the text is re-encoded; the text per page is
compared instead), "/Producer" and "/Creator" of the document information,
stream lengths and the cross-reference entries of the trailer. Objects are
compared by where they are reached, not by number. Page text is compared
as it reads: any run of white space counts as one space (the rewritten text
may break its lines elsewhere), and the entity "&nbsp;", which the tool
turns into a space on purpose, is read as a space in the original.
"""

import base64
import hashlib
import json
import re
import subprocess
import sys
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

REFERENCE = re.compile(r"(\d+) (\d+) R")
XREF_KEYS = {"/Size", "/Prev", "/XRefStm", "/Index", "/W", "/Type", "/Filter", "/DecodeParms", "/Length"}
STAMPS = {"/Producer", "/Creator"}


class Unreadable(Exception):
    pass


def qpdf_objects(path):
    run = subprocess.run(
        ["qpdf", "--json", "--json-key=qpdf", "--json-stream-data=inline", "--decode-level=generalized", path],
        capture_output=True,
    )
    # 3: read with warnings (a damaged original that qpdf repairs).
    if run.returncode not in (0, 3):
        raise Unreadable("qpdf --json exit %d: %s" % (run.returncode, run.stderr.decode(errors="replace")[:300]))
    return json.loads(run.stdout)["qpdf"][1]


class Reachable:
    """The objects reachable from the trailer, numbered in the order a
    breadth-first walk in key order meets them."""

    def __init__(self, objects):
        self.objects = objects
        self.ordinal = {}
        self.queue = []
        self.contents = set()
        self.info = None
        for entry in objects.values():
            body = entry.get("value")
            if isinstance(body, dict) and body.get("/Type") == "/Page":
                contents = body.get("/Contents")
                for ref in contents if isinstance(contents, list) else [contents]:
                    if isinstance(ref, str):
                        self.contents.add(ref)
                self.contents.update(self.drawn_with_resources(body))

    def body(self, ref):
        return self.objects.get("obj:" + ref)

    def resolved(self, v):
        """What a reference refers to (a stream's dictionary), or v itself."""
        if isinstance(v, str) and REFERENCE.fullmatch(v):
            entry = self.body(v) or {}
            return entry.get("value", entry.get("stream", {}).get("dict"))
        return v

    def without_resources(self, ref):
        """Whether ref is a form or tiling pattern without resources of its own."""
        entry = self.body(ref) if isinstance(ref, str) else None
        stream = (entry or {}).get("stream", {}).get("dict")
        return isinstance(stream, dict) and "/Resources" not in stream and stream.get("/Subtype", "/Form") == "/Form"

    def drawn_with_resources(self, page):
        """The streams drawn with the page's resources for want of their own."""
        candidates = []
        resources = self.resolved(page.get("/Resources"))
        for kind in ("/XObject", "/Pattern"):
            named = self.resolved(resources.get(kind)) if isinstance(resources, dict) else None
            candidates += named.values() if isinstance(named, dict) else []
        annots = self.resolved(page.get("/Annots"))
        for annot in annots if isinstance(annots, list) else []:
            annot = self.resolved(annot)
            appearances = self.resolved(annot.get("/AP")) if isinstance(annot, dict) else None
            for appearance in appearances.values() if isinstance(appearances, dict) else []:
                # A stream, or a dictionary of streams by appearance state.
                stream = isinstance(appearance, str) and "stream" in (self.body(appearance) or {})
                states = None if stream else self.resolved(appearance)
                candidates += states.values() if isinstance(states, dict) else [appearance]
        return {ref for ref in candidates if self.without_resources(ref)}

    def is_font(self, ref):
        entry = self.body(ref) or {}
        value = entry.get("value", entry.get("stream", {}).get("dict"))
        return isinstance(value, dict) and value.get("/Type") == "/Font"

    def value(self, v):
        if isinstance(v, str) and REFERENCE.fullmatch(v):
            entry = self.body(v)
            if entry is None or (entry.get("value", 0) is None):
                return None
            if self.is_font(v):
                return "<font>"
            if v not in self.ordinal:
                self.ordinal[v] = len(self.ordinal)
                self.queue.append(v)
            return "@%d" % self.ordinal[v]
        if isinstance(v, list):
            return [self.value(x) for x in v]
        if isinstance(v, dict):
            out = {}
            for key in sorted(v):
                item = self.value(v[key])
                if item is not None:  # a null entry is an absent one
                    out[key] = item
            return out
        return v

    def stream(self, ref, stream):
        entries = {k: x for k, x in stream.get("dict", {}).items() if k != "/Length"}
        if ref in self.contents:
            data = "<page content>"
        else:
            data = hashlib.sha256(base64.b64decode(stream.get("data", ""))).hexdigest()
        return {"dict": self.value(entries), "data": data}

    def lines(self):
        trailer = self.objects["trailer"]["value"]
        kept = {k: x for k, x in trailer.items() if k not in XREF_KEYS}
        self.info = kept.get("/Info")
        out = ["trailer: " + json.dumps(self.value(kept), sort_keys=True)]
        done = 0
        while done < len(self.queue):
            ref = self.queue[done]
            done += 1
            entry = self.body(ref)
            if "stream" in entry:
                body = self.stream(ref, entry["stream"])
            else:
                value = entry["value"]
                if ref == self.info and isinstance(value, dict):
                    value = {k: x for k, x in value.items() if k not in STAMPS}
                body = self.value(value)
            out.append("@%d: %s" % (self.ordinal[ref], json.dumps(body, sort_keys=True)))
        return out


def pages_text(path):
    run = subprocess.run(["pdftotext", path, "-"], capture_output=True)
    if run.returncode != 0:
        raise Unreadable("pdftotext exit %d" % run.returncode)
    # Complaints carry byte offsets, which a rewrite moves.
    complaints = [re.sub(r" \(\d+\)", "", line, count=1) for line in run.stderr.decode(errors="replace").splitlines()]
    return run.stdout.decode(errors="replace").split("\f"), complaints


def reading(text, entity=False):
    """Page text as it reads: white space runs as one space."""
    return " ".join((text.replace("&nbsp;", " ") if entity else text).split())


def first_difference(name, before, after):
    """The first of two lists of texts that differ, each shown on one line."""
    for i, (b, a) in enumerate(zip(before, after)):
        if b != a:
            shown = [json.dumps(t, ensure_ascii=False)[:300] for t in (b, a)]
            return "%s %d differs:\n  before: %s\n  after:  %s" % (name, i + 1, shown[0], shown[1])
    if len(before) != len(after):
        return "%ss: %d before, %d after" % (name, len(before), len(after))
    return None


def differences(before, after):
    try:
        objects = [Reachable(qpdf_objects(f)).lines() for f in (before, after)]
        texts = [pages_text(f) for f in (before, after)]
    except Unreadable as e:
        return [str(e)]
    # The rewrite may repair what a reader complained of, never add to it.
    added = list((Counter(texts[1][1]) - Counter(texts[0][1])).elements())
    problems = [
        first_difference("reachable-object line", objects[0], objects[1]),
        first_difference(
            "page", [reading(page, entity=True) for page in texts[0][0]], [reading(page) for page in texts[1][0]]
        ),
        "pdftotext complains of the rewrite: %.300s" % added[0] if added else None,
    ]
    return [p for p in problems if p]


def main():
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    if not pairs or len(sys.argv) % 2 == 0:
        print("usage: compare.py BEFORE AFTER [BEFORE AFTER ...]", file=sys.stderr)
        return 2
    # The readers run as programs of their own, a few at a time.
    with ThreadPoolExecutor(max_workers=4) as pool:
        found = list(pool.map(lambda pair: differences(*pair), pairs))
    for (before, _), problems in zip(pairs, found):
        if problems:
            print("FAIL %s: %s" % (before, "\n".join(problems)))
    return 1 if any(found) else 0


if __name__ == "__main__":
    sys.exit(main())
