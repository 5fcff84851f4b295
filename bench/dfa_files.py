"""The .dfa files the whole-process benchmarks generate, written as the
program writes them (CR LF line ends, keys in order), one byte a
character."""


def write_dfa(path, alphabet, rows):
    """Writes the automaton with entries `alphabet` and one row of cell
    texts per state, the "EOS" cell last, to `path`. `rows` may be any
    iterable, so a table of millions of cells need not be held."""
    with open(path, "w", newline="\r\n", encoding="latin-1") as f:
        f.write("[Alphabet]\n")
        f.writelines(f"{i}={name}\n" for i, name in enumerate(alphabet))
        for r, row in enumerate(rows, start=1):
            f.write(f"[State {r}]\n")
            f.writelines(f"{c}={cell}\n" for c, cell in enumerate(row, start=1))
