# Shared by ./test and ./play: make sure the Debian packages are there, then configure and build.
# Sourced, not run; expects DRIVESIM_ROOT and BUILD_DIR (and BUILD_TARGET to build only that target).

# What playing needs (the UI font ships in assets/fonts), and what the tests and benchmarks add.
PLAY_PACKAGES=(g++ cmake make pkg-config libsqlite3-dev libbullet-dev nlohmann-json3-dev
               libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libstb-dev)
PACKAGES=("${PLAY_PACKAGES[@]}" googletest libgtest-dev libbenchmark-dev sqlite3 python3 fonts-dejavu-core)

# ./play installs only what playing needs.
use_play_packages() { PACKAGES=("${PLAY_PACKAGES[@]}"); }

# Which of the named packages are not installed, one a line.
missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

missing_packages() { missing_of "${PACKAGES[@]}"; }

# Installs the packages named after FOR (what they are for, in the message; may be empty) as root,
# or prints the line that would. BEFORE_INSTALL, when set, runs as root first; HINT, when set, is
# printed as a line of its own before the apt-get line.
install_packages() {
    local for_what=$1; shift
    [ $# -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "drivesim: installing $* " >&2
        export DEBIAN_FRONTEND=noninteractive
        ${BEFORE_INSTALL:-:}
        apt-get update -q && apt-get install -y -q --no-install-recommends "$@" || return 1
    else
        echo "drivesim: missing packages${for_what:+ for $for_what}. Install them with:" >&2
        [ -z "${HINT:-}" ] || echo "  $HINT" >&2
        echo "  sudo apt-get install -y --no-install-recommends $* " >&2
        return 1
    fi
}

ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "drivesim: this set-up expects Debian 12 (dpkg-query not found)." >&2
        echo "needs: ${PACKAGES[*]}" >&2
        return 1
    fi
    # shellcheck disable=SC2046  # one word a package
    install_packages "" $(missing_packages)
}

# The clang build: Debian's clang (14) with LLVM's libc++, the toolchain family phones use; GoogleTest
# from Debian's sources (its binaries are built for libstdc++) and libFuzzer from clang's runtime.
CLANG_PACKAGES=(clang libc++-dev libc++abi-dev libclang-rt-14-dev googletest)

ensure_clang_packages() {
    # shellcheck disable=SC2046
    install_packages "the clang build" $(missing_of "${CLANG_PACKAGES[@]}")
}

configure_and_build() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S "$DRIVESIM_ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null &&
        cmake --build "$BUILD_DIR" -j"$jobs" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}

# The ARM64 cross build and its emulator: Debian's cross compiler, qemu-user-static and the
# arm64 multiarch -dev packages (dpkg --add-architecture arm64 first).
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static libbullet-dev:arm64 libsqlite3-dev:arm64 libsdl2-dev:arm64
                libgtest-dev:arm64 libstb-dev:arm64 libgles-dev:arm64 libegl-dev:arm64 libegl-mesa0:arm64
                libgl1-mesa-dri:arm64)

add_arm64_architecture() { dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64; }

ensure_arm64_packages() {
    # shellcheck disable=SC2046
    BEFORE_INSTALL=add_arm64_architecture HINT="sudo dpkg --add-architecture arm64 && sudo apt-get update" \
        install_packages "the ARM64 build" $(missing_of "${ARM64_PACKAGES[@]}")
}

# The browser build (./play --web, ./test --web): emscripten and the libraries from Debian's
# sources (tools/web_deps.sh), then the game into build/web.
source "$DRIVESIM_ROOT/tools/web_deps.sh"

build_web() {
    ensure_web_packages && build_web_deps || return 1
    local dir=$DRIVESIM_ROOT/build/web jobs launcher=()
    jobs=$(nproc 2>/dev/null || echo 2)
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    emcmake cmake -S "$DRIVESIM_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DDRIVESIM_WEB_DEPS="$WEB_DEPS/prefix" \
        "${launcher[@]}" >/dev/null && cmake --build "$dir" -j"$jobs"
}
