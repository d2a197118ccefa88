#!/bin/sh
# Runs a command whose CMake trees, configured in it for the first time, compile C++ through ccache, cached in
# DIR: keyed by what is compiled, paths under this tree taken relative to it and the compiling folder left out
# (the builds map both away), so that trees of this source in other folders, of other layouts, share every
# object they compile alike. Not for an RPM tree: the cache rewrites its debug prefix map, which rpm needs whole.
# Usage: tools/compiler-cache.sh DIR COMMAND [ARGUMENTS...]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
command -v ccache >/dev/null || { echo "compiler-cache: no ccache (make deps installs it)" >&2; exit 1; }
mkdir -p "$1"
CCACHE_DIR=$(cd "$1" && pwd) CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=true CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CMAKE_CXX_COMPILER_LAUNCHER
shift
exec "$@"
