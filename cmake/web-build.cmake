# What the Emscripten build (cmake/emscripten.cmake) needs beyond its
# compiler, included by the top-level CMakeLists.txt:
#
# - C++ exceptions: a fault is a thrown exception, which without them ends
#   the program.
# - Code for size (-Os), which the page's gzipped size is held to.
# - fmt and fast_float for the number texts (core/decimal.cpp), since the C++
#   library of Debian's Emscripten has no floating-point to_chars or
#   from_chars. em++ gets their headers from a folder of the build's own,
#   never from the host's /usr/include.
# - GoogleTest built from Debian's sources (package googletest) with the same
#   compiler. Test programs and the terminal front end run under node, reading
#   and writing the real file system (NODERAWFS); the page (a target with the
#   property QUORVEL_PAGE) runs in the browser and gets none of that.

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# For size: the page carries the whole module, held to 350 KB gzipped. The
# numbers are the same at every level (no fast math, no contraction); what
# runs once a computation is done is compiled smaller still (-Oz,
# src/CMakeLists.txt), and the page's module is linked with -Oz.
add_compile_options(-Os)
set(quorvel_on_node "$<NOT:$<BOOL:$<TARGET_PROPERTY:QUORVEL_PAGE>>>")
add_link_options("$<${quorvel_on_node}:-sNODERAWFS=1>" "$<${quorvel_on_node}:-sALLOW_MEMORY_GROWTH=1>"
                 "$<${quorvel_on_node}:-sEXIT_RUNTIME=1>")

set(QUORVEL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
foreach(library fmt fast_float)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: scripts/deps.sh --web installs it")
  endif()
  file(COPY /usr/include/${library} DESTINATION ${QUORVEL_WEB_INCLUDE})
endforeach()

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
include(${CMAKE_CURRENT_LIST_DIR}/googletest-from-source.cmake)
