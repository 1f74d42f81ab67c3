# What the Windows build (cmake/mingw-w64.cmake) needs beyond its compiler,
# included by the top-level CMakeLists.txt:
#
# - POSIX's reentrant time calls (localtime_r), as MinGW-w64 provides them.
# - GoogleTest built from Debian's sources (package googletest) with the same
#   toolchain; find_package(GTest) in the test folders finds these targets.
# - Wine to run the test programs, in a prefix of the build folder's own
#   (build-windows/wine), through the wrapper build-windows/wine-run, which
#   runs a program once more where Wine did not start it. Test cases are
#   listed when the tests run, under Wine, not while building.

# localtime_r and the other reentrant calls of POSIX, which MinGW-w64 offers
# on top of Windows' own.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)

include(${CMAKE_CURRENT_LIST_DIR}/googletest-from-source.cmake)

find_program(QUORVEL_WINE NAMES wine wine64)
if(QUORVEL_WINE)
  set(QUORVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
  # Where the wrapper notes a program that Wine did not start and it ran again.
  set(QUORVEL_WINE_RETRIES ${CMAKE_BINARY_DIR}/wine-retries.log)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
else()
  message(STATUS "No Wine: the Windows test programs are built but cannot run here")
endif()
