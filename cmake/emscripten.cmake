# Building for the browser (and for node) with Debian's Emscripten (package
# emscripten):
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#   cmake --build build-web -j2
#
# Debian's own toolchain file does the work; the programs it builds run
# under node, which must not try the experimental fetch that node 18 turns
# on by default (Emscripten's loader then takes it for a browser's).
# emcmake is not used: it gives CTest a node option that node 20 refuses.
find_program(QUORVEL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_NODE};--no-experimental-fetch" CACHE STRING
    "Runs the programs of the Emscripten build")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The compiler's link step runs JavaScript tools that need Debian's acorn.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
