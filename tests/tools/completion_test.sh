#!/usr/bin/env bash
# Completes command lines with the bash completion of morvane-run and checks
# what it offers: which options, .dfa files, other files, or nothing. The
# helpers of bash-completion are stood in for, so only the choice the
# completion makes is tested, and the test needs no package.
#
# Usage: completion_test.sh PATH_TO_COMPLETION
set -euo pipefail

completion=${1:?usage: completion_test.sh PATH_TO_COMPLETION}

offered=
# shellcheck disable=SC2034  # the completion reads all four
_init_completion() {
  words=("${COMP_WORDS[@]}")
  cword=$COMP_CWORD
  cur=${words[cword]}
  prev=${words[cword - 1]}
}
_filedir() { offered="files${1:+ .$1}"; }
complete() { :; }
# shellcheck source=/dev/null
source "$completion"

failures=0
expect_offer() {
  local line=$1 want=$2
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  offered=
  COMPREPLY=()
  _morvane_run
  [[ -z $offered ]] && offered=${COMPREPLY[*]:-nothing}
  if [[ $offered != "$want" ]]; then
    echo "FAIL: \"$line\" offers \"$offered\", not \"$want\"" >&2
    failures=$((failures + 1))
  fi
}

expect_offer 'morvane-run --ve' '--verdict --version'
expect_offer 'morvane-run -q --ta' '--table'
expect_offer 'morvane-run ' 'files .dfa'
expect_offer 'morvane-run --expect ' 'files'
expect_offer 'morvane-run --against ' 'files .dfa'
expect_offer 'morvane-run --expect c.txt --junit ' 'files .xml'
expect_offer 'morvane-run --accepted ' 'nothing'
expect_offer 'morvane-run --from' '--from-regex'
expect_offer 'morvane-run --against' '--against --against-regex'
# An expression is typed, not completed; --from-regex takes no file after
# it, --against-regex the files to grade.
expect_offer 'morvane-run --from-regex ' 'nothing'
expect_offer 'morvane-run --against-regex ' 'nothing'
expect_offer 'morvane-run --from-regex a ' 'nothing'
expect_offer 'morvane-run --from-regex -q --ju' '--junit'
expect_offer 'morvane-run --against-regex a ' 'files .dfa'
expect_offer 'morvane-run --against-regex a --j' '--junit'
# An option's value is no file: options still follow it.
expect_offer 'morvane-run --expect c.txt --j' '--junit'
expect_offer 'morvane-run --accepted 3 --ch' '--check'
expect_offer 'morvane-run --mi' '--minimize'
expect_offer 'morvane-run --minimize --k' '--keep-alphabet'
expect_offer 'morvane-run --keep-alphabet --minimize ' 'files .dfa'
# After the file (or "--", or "-", which names a file) come test strings,
# never options; the commands that grade files take options after them
# too, until "--".
expect_offer 'morvane-run a.dfa -' 'files .dfa'
expect_offer 'morvane-run --expect c.txt a.dfa --j' '--junit'
expect_offer 'morvane-run --against r.dfa a.dfa b.dfa --sc' '--score'
expect_offer 'morvane-run --against r.dfa a.dfa --csv ' 'files .csv'
expect_offer 'morvane-run --against r.dfa --gradescope ' 'files .json'
expect_offer 'morvane-run --against r.dfa --feedback ' 'nothing'
expect_offer 'morvane-run --against r.dfa --max-states 5 ' 'files .dfa'
expect_offer 'morvane-run --against r.dfa a.dfa -- --s' 'files .dfa'
expect_offer 'morvane-run -- -' 'files .dfa'
expect_offer 'morvane-run - -' 'files .dfa'

((failures == 0)) || exit 1
echo "all completions as expected"
