# Debian packages Morvane needs, and installing the missing ones. Sourced by
# run.sh, test.sh and .ci/run.

# Building the program and its tests and benchmarks.
MORVANE_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgraphviz-dev fonts-dejavu-core)
# The start-up test runs the real program on a virtual display.
MORVANE_TEST_PACKAGES=(xvfb xauth xdotool)
# Sanitizer and fuzz runs.
MORVANE_CI_PACKAGES=(clang libclang-rt-14-dev)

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

# Configures a build folder once; later builds re-run CMake by themselves
# when a CMakeLists.txt changes.
morvane_configure() {
  local preset=$1 dir=$2
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake --preset "$preset" >/dev/null
  fi
}
