# GoogleTest built from Debian's sources (package googletest), for the cross
# builds (MinGW-w64, Emscripten), whose compilers cannot link the system's
# libgtest. Its test cases are listed when the tests run (under Wine or node),
# not while building.
include(FetchContent)
set(QUORVEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest's sources (Debian package googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
FetchContent_Declare(GTest SOURCE_DIR ${QUORVEL_GOOGLETEST_SOURCE_DIR} SYSTEM OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)
# GoogleTest's own code is not held to the project's warnings.
foreach(target gtest gtest_main gmock gmock_main)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE -w)
  endif()
endforeach()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
