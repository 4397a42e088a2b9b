# Sourced by the build scripts: compile through ccache when it is there, with
# its cache in one fixed place under $HOME, so that a later run on the same
# machine reuses it even from a fresh clone in another folder (CI clones
# anew each time). Paths under the clone are hashed relative to its root.
# Sets compiler_launcher to the CMake options that turn it on (or to nothing).
#
#   KESTRIN_CCACHE_DIR   the cache (default ~/.cache/kestrin-ccache)
#   KESTRIN_CCACHE=0     build without it
compiler_launcher=()
if [ "${KESTRIN_CCACHE:-1}" != 0 ] && command -v ccache > /dev/null; then
    export CCACHE_DIR=${KESTRIN_CCACHE_DIR:-$HOME/.cache/kestrin-ccache}
    export CCACHE_BASEDIR=$root
    # Three builds of every test program, the sanitized ones with debug information.
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
    # Debug information names the build folder; where it differs between
    # clones it must not make every object a miss.
    export CCACHE_NOHASHDIR=1
    compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
