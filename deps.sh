#!/usr/bin/env bash
# The Debian packages the build, the program and the tests need: one list, one place.
# Sourced by run.sh and test.sh; installs only what is missing.
MERIX_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev
  libsqlcipher-dev libzip-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 poppler-utils
  qt6-translations-l10n adwaita-icon-theme
)

merix_install_deps() {
  local missing=()
  for p in "${MERIX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    # env, not a prefix assignment: sudo would drop it.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

# Configures and builds into the given folder; MERIX_JOBS limits the parallel jobs.
merix_build() {
  local dir="$1"; shift
  cmake -S "$(dirname "${BASH_SOURCE[0]}")" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "${MERIX_JOBS:-$(nproc)}"
}
