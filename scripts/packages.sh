# Debian packages Morvane needs, and installing the missing ones, and the
# configuring of build folders from their presets. Sourced by run.sh,
# test.sh, .ci/run, fuzz/run.sh and scripts/check_package.sh, from the
# repository's top folder.

# Building the program and its tests and benchmarks.
MORVANE_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgraphviz-dev fonts-dejavu-core)
# The start-up test runs the real program on a virtual display; the DOT
# test hands morvane-run's graphs to Graphviz; the JUnit report tests read
# the report back with xmllint; the regular-expression test holds the
# automata to grep and to Python's re.
MORVANE_TEST_PACKAGES=(xvfb xauth xdotool graphviz libxml2-utils grep python3)
# Building the Debian package and checking it, installed and unpacked
# (scripts/check_package.sh).
MORVANE_PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream
  shared-mime-info xdg-utils libfile-mimeinfo-perl bash-completion groff
  man-db)
# The whole-process benchmarks under bench/.
MORVANE_BENCH_PACKAGES=(hyperfine python3 grep time ripgrep coreutils)
# Sanitizer and fuzz runs, installed by morvane_ensure_clang with the
# runtime package of the clang they bring.
MORVANE_CI_PACKAGES=(clang)
# The checks of the code itself: which layer includes which
# (scripts/check_layers.py), formatting (scripts/check_format.sh) and
# clang-tidy (scripts/check_tidy.sh).
MORVANE_CHECK_PACKAGES=(git python3 clang-format clang-tidy)

morvane_missing_packages() {
  local package
  for package in "$@"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
      printf '%s\n' "$package"
    fi
  done
}

# Installs whatever of the named packages is missing: as root directly,
# otherwise through sudo. Stops with the list when neither is possible.
morvane_ensure_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "This script installs its tools with apt-get on Debian or Ubuntu." >&2
    echo "Please install these packages (or your system's equivalents): $*" >&2
    return 1
  fi
  local missing
  mapfile -t missing < <(morvane_missing_packages "$@")
  [[ ${#missing[@]} -eq 0 ]] && return 0

  local as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  if ! { "${as_root[@]}" apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"; }; then
    echo "Could not install: ${missing[*]}" >&2
    echo "Install them by hand: apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# The package of the sanitizer and fuzzer runtime of the installed clang:
# libclang-rt-N-dev for clang N where the distribution ships it apart,
# libclang-common-N-dev (which holds it) on older releases.
morvane_clang_runtime_package() {
  local version
  version=$(clang -dumpversion) || return 1
  version=${version%%.*}
  if apt-cache show "libclang-rt-$version-dev" >/dev/null 2>&1; then
    printf 'libclang-rt-%s-dev\n' "$version"
  else
    printf 'libclang-common-%s-dev\n' "$version"
  fi
}

# Installs clang when it is missing, then the sanitizer and fuzzer runtime
# of the clang installed.
morvane_ensure_clang() {
  morvane_ensure_packages "${MORVANE_CI_PACKAGES[@]}" || return 1
  local runtime
  runtime=$(morvane_clang_runtime_package) || return 1
  morvane_ensure_packages "$runtime"
}

# Configures build folder `dir` from `preset` when it has no cache yet, and
# afresh when CMakePresets.json changed since, so that a setting taken out
# of a preset goes too. In between, builds re-run CMake by themselves when a
# CMakeLists.txt changes.
morvane_configure() {
  local preset=$1 dir=$2
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake --preset "$preset" >/dev/null
  elif [[ CMakePresets.json -nt "$dir/CMakeCache.txt" ]]; then
    cmake --preset "$preset" --fresh >/dev/null
  fi
}
