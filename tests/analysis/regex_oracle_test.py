#!/usr/bin/env python3
"""Regular expressions' automata against two independent oracles.

Draws seeded random expressions of the whole supported syntax, each as a
tree written twice: as the extended expression the program reads and as
the same language in Python's syntax. Every expression gets strings drawn
from its own bytes, their neighbours and a few others. The verdict of
the expression's document (minimal, over its simplest alphabet) and of the
automaton of the subset construction on each (regex_verdicts) must equal Python's re.fullmatch on bytes
and, for the expressions grep can read (no \\xHH, \\t, \\n, \\r escapes, no
raw line break or NUL), the verdict of `LC_ALL=C grep -axE`.

Usage: regex_oracle_test.py PATH_TO_REGEX_VERDICTS [SEED]
"""
import os
import random
import re
import subprocess
import sys
import tempfile

SPECIAL = set(b".[]()*+?{}|^$\\")
# Bytes the expressions are made of: letters, digits, the special ones,
# controls and high bytes.
POOL = list(b"abcAZ09-_]^.*\\{}|$()[+? ") + [0, 1, 9, 10, 13, 127, 128, 200, 255]

CLASSES = {
    "alpha": rb"A-Za-z", "digit": rb"0-9", "alnum": rb"0-9A-Za-z",
    "upper": rb"A-Z", "lower": rb"a-z", "space": rb"\t-\r ",
    "blank": rb" \t", "punct": rb"!-/:-@\[-`{-~", "print": rb" -~",
    "graph": rb"!-~", "cntrl": rb"\x00-\x1f\x7f", "xdigit": rb"0-9A-Fa-f",
}
CLASS_SAMPLES = {
    "alpha": b"aZ", "digit": b"05", "alnum": b"z9", "upper": b"AQ",
    "lower": b"aq", "space": b"\t\x0b ", "blank": b" \t", "punct": b"!@[`{~",
    "print": b" ~", "graph": b"!~", "cntrl": b"\x00\x1f\x7f", "xdigit": b"fF9",
}


def hexbyte(b):
    return b"\\x%02x" % b


class Expr:
    """One expression written both ways, with the bytes it names."""

    # prec: 0 an alternation, 1 a concatenation, 2 a piece that a
    # repetition may follow as it stands.
    # sample(rng) draws a string the expression is meant to match (anchors
    # in the middle may keep it from matching).
    def __init__(self, ere, py, grepable, prec, bytes_=(), sample=None):
        self.ere, self.py, self.grepable, self.prec = ere, py, grepable, prec
        self.bytes = set(bytes_)
        self.sample = sample or (lambda rng: b"")
        self.unbounded = False  # holds a repetition without an upper bound


def literal(rng):
    b = rng.choice(POOL)
    if b in (9, 10, 13) and rng.random() < 0.7:
        ere, grepable = {9: b"\\t", 10: b"\\n", 13: b"\\r"}[b], False
    elif b < 32 or b >= 127:
        if rng.random() < 0.5 or b in (0, 10):
            ere, grepable = hexbyte(b).upper().replace(b"\\X", b"\\x"), False
        else:
            ere, grepable = bytes([b]), True
    elif b in SPECIAL and (b not in b"]}" or rng.random() < 0.5):
        ere, grepable = b"\\" + bytes([b]), True
    else:
        ere, grepable = bytes([b]), True
    return Expr(ere, hexbyte(b), grepable, 2, [b], lambda rng: bytes([b]))


def bracket(rng):
    negated = rng.random() < 0.3
    items, py, named, grepable = [], b"", set(), True
    for _ in range(rng.randint(1, 3)):
        kind = rng.random()
        if kind < 0.25:
            name = rng.choice(sorted(CLASSES))
            items.append(b"[:" + name.encode() + b":]")
            py += CLASSES[name]
            named.update(CLASS_SAMPLES[name])
            continue
        low = rng.choice([b for b in POOL if b not in b"]-[\\^"])
        if kind < 0.6:
            high = rng.choice([b for b in POOL if b >= low and b not in b"]-[\\^"])
            py += hexbyte(low) + b"-" + hexbyte(high)
            named.update([low, high, max(low - 1, 0), min(high + 1, 255)])
        else:
            high = None
            py += hexbyte(low)
            named.add(low)
        text = []
        for b in (low, high):
            if b is None:
                continue
            if b in (9, 10, 13) and rng.random() < 0.5:
                text.append({9: b"\\t", 10: b"\\n", 13: b"\\r"}[b])
                grepable = False
            elif b in (0, 10) or (b >= 127 and rng.random() < 0.3):
                text.append(hexbyte(b))
                grepable = False
            else:
                text.append(bytes([b]))
        items.append(b"-".join(text))
    # "]" first, "-" last, "\" before the end: their literal places.
    if rng.random() < 0.2:
        items.insert(0, b"]")
        py = b"\\]" + py
        named.add(ord("]"))
    if rng.random() < 0.1:
        items.append(b"\\")
        py += b"\\\\"
        named.add(ord("\\"))
    if rng.random() < 0.2:
        items.append(b"-")
        py += b"\\-"
        named.add(ord("-"))
    ere = b"[" + (b"^" if negated else b"") + b"".join(items) + b"]"
    py = b"[" + (b"^" if negated else b"") + py + b"]"
    members = [bytes([b]) for b in range(256) if re.fullmatch(py, bytes([b]))]
    return Expr(ere, py, grepable, 2, named,
                lambda rng: rng.choice(members) if members else b"")


def repetition(rng, bounded):
    m, n = rng.randint(0, 2), rng.randint(0, 3)
    choice = rng.choice([2, 3, 5, 6] if bounded else range(7))
    # The operator written both ways, and the counts a sample draws from.
    if choice == 0:
        return b"*", b"*", 0, 3
    if choice == 1:
        return b"+", b"+", 1, 3
    if choice == 2:
        return b"?", b"?", 0, 1
    if choice == 3:
        return b"{%d}" % m, b"{%d}" % m, m, m
    if choice == 4:
        return b"{%d,}" % m, b"{%d,}" % m, m, m + 2
    if choice == 5:
        return b"{,%d}" % n, b"{0,%d}" % n, 0, n
    lo, hi = min(m, n), max(m, n)
    return b"{%d,%d}" % (lo, hi), b"{%d,%d}" % (lo, hi), lo, hi


def expression(rng, depth):
    kind = rng.random()
    if depth == 0 or kind < 0.3:
        pick = rng.random()
        if pick < 0.55:
            return literal(rng)
        if pick < 0.8:
            return bracket(rng)
        if pick < 0.9:
            return Expr(b".", b"[^\\n]", True, 2, [10, ord("a")],
                        lambda rng: bytes([rng.choice([b for b in range(256) if b != 10])]))
        # Anchors: pieces, but none a repetition may follow bare.
        if pick < 0.95:
            return Expr(b"^", b"\\A", True, 1)
        return Expr(b"$", b"\\Z", True, 1)
    if kind < 0.55:
        return join([expression(rng, depth - 1)
                     for _ in range(rng.randint(2, 4))], b"")
    if kind < 0.7:
        parts = [expression(rng, depth - 1) for _ in range(rng.randint(2, 3))]
        if rng.random() < 0.15:
            parts.insert(rng.randint(0, len(parts)), Expr(b"", b"", True, 0))
        return join(parts, b"|")
    inner = expression(rng, depth - 1)
    if kind < 0.75:
        group = Expr(b"(" + inner.ere + b")", b"(?:" + inner.py + b")",
                     inner.grepable, 2, inner.bytes, inner.sample)
        group.unbounded = inner.unbounded
        return group
    # An unbounded repetition of one makes Python backtrack for ages.
    ere_op, py_op, low, high = repetition(rng, bounded=inner.unbounded)
    ere = inner.ere if inner.prec == 2 else b"(" + inner.ere + b")"
    repeated = Expr(ere + ere_op, b"(?:" + inner.py + b")" + py_op,
                    inner.grepable, 2, inner.bytes,
                    lambda rng: b"".join(inner.sample(rng)
                                         for _ in range(rng.randint(low, high))))
    repeated.unbounded = inner.unbounded or ere_op in (b"*", b"+") or \
        ere_op.endswith(b",}")
    return repeated


def join(parts, separator):
    """Parts one after another (separator b"") or one of them (b"|")."""
    if separator == b"|":
        ere = b"|".join(p.ere for p in parts)
        py = b"(?:" + b"|".join(b"(?:" + p.py + b")" for p in parts) + b")"
    else:
        ere = b"".join(p.ere if p.prec >= 1 else b"(" + p.ere + b")"
                       for p in parts)
        py = b"".join(b"(?:" + p.py + b")" for p in parts)
    named = set()
    for p in parts:
        named |= p.bytes
    if separator:
        sample = lambda rng: rng.choice(parts).sample(rng)
    else:
        sample = lambda rng: b"".join(p.sample(rng) for p in parts)
    joined = Expr(ere, py, all(p.grepable for p in parts),
                  0 if separator else 1, named, sample)
    joined.unbounded = any(p.unbounded for p in parts)
    return joined


def strings_for(rng, expr, count, for_grep):
    """Samples of the expression, samples with one byte changed, and
    strings of its bytes and their neighbours."""
    named = sorted(expr.bytes | {ord("a"), ord("b")})
    near = sorted({min(255, max(0, b + d)) for b in named for d in (-1, 0, 1)})
    out = {b""}
    for _ in range(20 * count):
        if len(out) >= count:
            break
        pick = rng.random()
        if pick < 0.4:
            s = expr.sample(rng)
        elif pick < 0.7:
            s = bytearray(expr.sample(rng))
            at = rng.randint(0, len(s))
            change = rng.randrange(3)
            if change == 0:
                s[at:at] = bytes([rng.choice(near)])
            elif s and change == 1:
                del s[min(at, len(s) - 1)]
            elif s:
                s[min(at, len(s) - 1)] = rng.choice(near)
            s = bytes(s)
        else:
            s = bytes(rng.choice(near) if rng.random() < 0.85 else rng.randrange(256)
                      for _ in range(rng.randint(0, 7)))
        out.add(s[:12])  # longer ones can make Python backtrack for ages
    if for_grep:
        out = {s.replace(b"\n", b"a") for s in out}
    return sorted(out)


# grep 3.8 takes "^$" followed by a literal as if the "$" were not there:
# `printf 'b\\n' | grep -xE '^$b'` prints "b", and Python and POSIX say no
# string matches. Where grep alone disagrees on an expression with a "$"
# before more of it, grep is not held against the automaton.
GREP_END_QUIRK = re.compile(rb"\$[^)|]")


def grep_verdicts(pattern, strings, folder):
    path = os.path.join(folder, "strings")
    with open(path, "wb") as f:
        f.write(b"".join(s + b"\n" for s in strings))
    result = subprocess.run(
        [b"grep", b"-anxE", b"-e", pattern, path.encode()],
        env={**os.environ, "LC_ALL": "C"}, capture_output=True)
    if result.returncode not in (0, 1):
        raise RuntimeError(b"grep refused " + pattern + b": " + result.stderr)
    matched = {int(line.split(b":", 1)[0]) for line in result.stdout.split(b"\n") if line}
    return [i + 1 in matched for i in range(len(strings))]


def main():
    verdicts_tool = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20261226
    rng = random.Random(seed)
    # Half of the expressions grep can read, the other half anything.
    cases = []
    while len(cases) < 700:
        expr = expression(rng, rng.randint(1, 4))
        for_grep = len(cases) % 2 == 0
        if for_grep and not expr.grepable:
            continue
        cases.append((expr, for_grep, strings_for(rng, expr, 40, for_grep)))

    request = []
    for expr, _, strings in cases:
        request.append(b"E " + expr.ere.hex().encode())
        request += [b"S " + s.hex().encode() for s in strings]
    answer = subprocess.run([verdicts_tool], input=b"\n".join(request) + b"\n",
                            capture_output=True, check=True).stdout.split(b"\n")

    failures, compared, grepped, accepted, quirks = 0, 0, 0, 0, 0
    position = 0
    with tempfile.TemporaryDirectory() as folder:
        for index, (expr, for_grep, strings) in enumerate(cases):
            head = answer[position]
            position += 1
            lines = answer[position:position + len(strings)]
            if any(line not in (b"0", b"1") for line in lines):
                print(f"FAIL {expr.ere!r}: the document and the automaton of "
                      f"the subset construction differ")
                failures += 1
            ours = [line == b"1" for line in lines]
            position += len(strings)
            if head != b"ok":
                print(f"FAIL {expr.ere!r}: {head.decode(errors='replace')}")
                failures += 1
                continue
            pattern = re.compile(expr.py, re.DOTALL)
            python = [pattern.fullmatch(s) is not None for s in strings]
            grep = grep_verdicts(expr.ere, strings, folder) if for_grep else python
            grepped += for_grep
            for s, mine, py, gr in zip(strings, ours, python, grep):
                compared += 1
                accepted += mine
                if mine == py and mine != gr and GREP_END_QUIRK.search(expr.ere):
                    quirks += 1
                    continue
                if mine != py or mine != gr:
                    failures += 1
                    if failures <= 20:
                        print(f"FAIL seed {seed}, expression {index}: {expr.ere!r} (python {expr.py!r}) "
                              f"on {s!r}: automaton {mine}, python {py}, grep {gr}")
    print(f"{len(cases)} expressions ({grepped} also through grep), "
          f"{compared} verdicts compared ({accepted} accepted), {failures} failures"
          + (f"; grep misread {quirks} strings after a \"$\"" if quirks else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
