# The browser build's libraries: SDL2, Bullet and SQLite built with emscripten from Debian's own
# source packages, once, into $WEB_DEPS (headers and static libraries under $WEB_DEPS/prefix).
# emscripten's ports would download their sources, which Debian's frozen cache refuses, so each
# library is built here. Sourced by tools/setup.sh; expects DRIVESIM_ROOT.

WEB_PACKAGES=(emscripten chromium dpkg-dev tcl nodejs npm python3)
WEB_DEPS=${WEB_DEPS:-$DRIVESIM_ROOT/build/web-deps}
# Debian's acorn and the rest of emscripten's JS tools, for a node that is not Debian's own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

ensure_web_packages() {
    local missing
    missing=$(missing_of "${WEB_PACKAGES[@]}")
    # A node from elsewhere (with its own npm) will do for the browser test.
    if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
        missing=$(echo "$missing" | grep -vxE 'nodejs|npm')
    fi
    # shellcheck disable=SC2086  # one word a package
    install_packages "the browser build" $missing
}

# Debian's sources need a deb-src line; ours goes in a file of its own, beside the system's.
ensure_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "drivesim: no deb-src line in /etc/apt; add one (as root) to build the browser's libraries" >&2
        return 1
    fi
    cat >/etc/apt/sources.list.d/drivesim-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -q
}

web_dep_source() {  # package, folder glob: prints the unpacked source folder
    local pkg=$1 glob=$2 dir
    dir=$(ls -d "$WEB_DEPS/src/"$glob 2>/dev/null | head -1)
    if [ -z "$dir" ]; then
        ensure_deb_src >&2 || return 1
        mkdir -p "$WEB_DEPS/src"
        (cd "$WEB_DEPS/src" && apt-get source -q "$pkg") >&2 || return 1
        dir=$(ls -d "$WEB_DEPS/src/"$glob | head -1)
    fi
    echo "$dir"
}

build_web_deps() {
    local prefix=$WEB_DEPS/prefix jobs src
    jobs=$(nproc 2>/dev/null || echo 2)
    mkdir -p "$prefix/include" "$prefix/lib"
    if [ ! -f "$prefix/lib/libSDL2.a" ]; then
        src=$(web_dep_source libsdl2 'libsdl2-*') || return 1
        echo "drivesim: building SDL2 for the browser" >&2
        # No threads: the page needs no cross-origin isolation, and the game is single-threaded.
        emcmake cmake -S "$src" -B "$WEB_DEPS/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null &&
            cmake --build "$WEB_DEPS/sdl2-build" -j"$jobs" >/dev/null &&
            cmake --install "$WEB_DEPS/sdl2-build" >/dev/null || return 1
    fi
    if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
        src=$(web_dep_source bullet 'bullet-*') || return 1
        echo "drivesim: building Bullet for the browser" >&2
        # Single precision, as Debian's libbullet-dev that the desktop build links.
        emcmake cmake -S "$src" -B "$WEB_DEPS/bullet-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
            -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
            -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null &&
            cmake --build "$WEB_DEPS/bullet-build" -j"$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null || return 1
        mkdir -p "$prefix/include/bullet"
        (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
        find "$WEB_DEPS/bullet-build" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
    fi
    if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
        src=$(web_dep_source sqlite3 'sqlite3-*') || return 1
        echo "drivesim: building SQLite for the browser" >&2
        # The amalgamation is made by the source's own native tools, then compiled with emcc.
        mkdir -p "$WEB_DEPS/sqlite-build"
        (cd "$WEB_DEPS/sqlite-build" && { [ -f Makefile ] || "$src/configure" >/dev/null; } && make -j"$jobs" sqlite3.c >/dev/null) || return 1
        emcc -O2 -c "$WEB_DEPS/sqlite-build/sqlite3.c" -o "$WEB_DEPS/sqlite-build/sqlite3.o" \
            -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 &&
            emar rcs "$prefix/lib/libsqlite3.a" "$WEB_DEPS/sqlite-build/sqlite3.o" &&
            cp "$WEB_DEPS/sqlite-build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
            cp "$WEB_DEPS/sqlite-build/sqlite3.h" "$prefix/include/" || return 1
    fi
    # Header-only nlohmann-json: emcc must not see /usr/include, so a copy goes in the prefix.
    if [ ! -d "$prefix/include/nlohmann" ]; then cp -r /usr/include/nlohmann "$prefix/include/"; fi
    if [ ! -f "$prefix/include/stb/stb_truetype.h" ]; then
        mkdir -p "$prefix/include/stb" && cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_rect_pack.h "$prefix/include/stb/"
    fi
}
