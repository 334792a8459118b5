# A cross build has no GoogleTest library for its machine: it compiles
# GoogleTest from its sources with the cross compiler. Debian's
# libgtest-dev ships them; VERPROBE_GTEST_SOURCES names another copy.
set(VERPROBE_GTEST_SOURCES /usr/src/googletest/googletest CACHE PATH
  "GoogleTest's sources (the directory of googletest's CMakeLists.txt), for cross builds")
if(EXISTS ${VERPROBE_GTEST_SOURCES}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VERPROBE_GTEST_SOURCES} googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own code is not held to this project's -Werror.
  target_compile_options(gtest PRIVATE -Wno-error)
  target_compile_options(gtest_main PRIVATE -Wno-error)
  set(GTest_FOUND TRUE)
endif()
