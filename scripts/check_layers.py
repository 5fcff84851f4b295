#!/usr/bin/env python3
"""Checks that every #include "..." in the tree names a file by its path from
the top folder, and that no layer reaches one above it.

The layers, lowest first, and what each may include besides itself:

    core      the automaton, its run and its compiled form
    storage   .dfa files and saving                  core
    analysis  comparison, checks, listings           core
    exchange  other tools' formats                   core, analysis
    tools     morvane-run                            core, storage, analysis,
                                                     exchange
    ui        the desktop program                    core, storage, analysis,
                                                     exchange

exchange stands beside storage rather than in it: an imported automaton is
made deterministic and given its alphabet by analysis, which storage may
not reach.

Inside ui/ the wings are ranked: a wing may include its own files and those
of wings of a lower rank, never of its own rank or above, and ui/ itself
(the windows and the program's start) stands above every wing:

    0  text      code page, numbered text, path text, window titles
    1  widgets   layouts, dialogs, fonts, keyboard habits, model helpers
    2  history   the undo steps and the history of a window
    2  alphabet  template tree, alphabet list and model
    2  grid      state grid, its painting, the table model, the chooser
    2  trace     trace list and model
    2  start     start arguments, the single-instance link
    2  diagram   the diagram's layout, scene and view
    2  cases     the Test Cases window's table and model
    3  ui/       main window, automaton window, diagram window, start

tests/, bench/ and fuzz/ may include anything of the program and
tests/support, and headers of their own: bench/ and fuzz/ their folder's,
the tests of one layer (tests/ui, say) that layer's test headers. Generated headers (the version, the Qt meta-object
code) are named by their file name alone.

Prints each offending line and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys

LAYERS = {
    'core': {'core'},
    'storage': {'core', 'storage'},
    'analysis': {'core', 'analysis'},
    'exchange': {'core', 'analysis', 'exchange'},
    'tools': {'core', 'storage', 'analysis', 'exchange', 'tools'},
    'ui': {'core', 'storage', 'analysis', 'exchange', 'ui'},
}
PROGRAM = set(LAYERS)
WING_RANK = {'text': 0, 'widgets': 1, 'history': 2, 'alphabet': 2, 'grid': 2,
             'trace': 2, 'start': 2, 'diagram': 2, 'cases': 2}
TOP_RANK = 3
GENERATED = {'MorvaneVersion.h'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def ui_rank(path):
    """The rank of a file under ui/, or None for a wing that is not known."""
    parts = path.split('/')
    if len(parts) == 2:
        return TOP_RANK
    return WING_RANK.get(parts[1])


def problems(path, target, tracked):
    if target in GENERATED or target.endswith('.moc'):
        return []
    if target not in tracked:
        return [f'"{target}" is not a file named from the top folder']
    layer, other = path.split('/')[0], target.split('/')[0]
    if layer in LAYERS:
        if other not in LAYERS[layer]:
            return [f'{layer} may not include {other}']
        if layer == 'ui' and other == 'ui':
            mine, theirs = ui_rank(path), ui_rank(target)
            if mine is None or theirs is None:
                return ['a ui/ folder that is no known wing']
            same_wing = os.path.dirname(path) == os.path.dirname(target)
            if not same_wing and theirs >= mine:
                return [f'{os.path.dirname(path)} may not include '
                        f'{os.path.dirname(target)}']
        return []
    if other in PROGRAM or target.startswith('tests/support/'):
        return []
    depth = 2 if layer == 'tests' else 1
    if path.split('/')[:depth] == target.split('/')[:depth]:
        return []
    return [f'{layer} may not include {target}']


def main():
    top = subprocess.run(['git', 'rev-parse', '--show-toplevel'],
                         capture_output=True, text=True, check=True).stdout.strip()
    os.chdir(top)
    listed = subprocess.run(['git', 'ls-files', '*.h', '*.cpp'], capture_output=True,
                            text=True, check=True).stdout.split()
    tracked = set(listed)
    failed = False
    for path in listed:
        with open(path, encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                for problem in problems(path, match.group(1), tracked):
                    print(f'{path}:{number}: {line.strip()}: {problem}')
                    failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
