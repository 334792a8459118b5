# The arm64 Linux program: this whole project configured again in
# build/arm64 with the aarch64 cross toolchain (cmake/aarch64-linux-gnu.cmake),
# host binary alone: the static probe (musl where Debian's musl-dev:arm64 is
# installed, else glibc), its unit tests, and its .deb, which the package
# target puts beside this build's (cmake/cpack_other_debs.cmake). The tests
# here run them under qemu-user. As for the Windows programs, the host's
# compiler and linker flags are not handed to the cross compiler.
include(ExternalProject)
set(VERPROBE_GTEST_SOURCES /usr/src/googletest/googletest CACHE PATH
  "GoogleTest's sources (the directory of googletest's CMakeLists.txt), for cross builds")
set(VERPROBE_ARM64_DIR ${PROJECT_BINARY_DIR}/arm64)
# Its unit tests are built where this build's tests are, which run them.
set(arm64_testing OFF)
if(BUILD_TESTING)
  find_package(GTest QUIET)
  set(arm64_testing ${GTest_FOUND})
endif()
ExternalProject_Add(verprobe_arm64
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VERPROBE_ARM64_DIR}
  CONFIGURE_COMMAND
    ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS
      --unset=LDFLAGS --unset=CC --unset=CXX
    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
      -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/aarch64-linux-gnu.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DVERPROBE_WERROR=${VERPROBE_WERROR}
      -DVERPROBE_STATIC=ON
      -DVERPROBE_MUSL=${VERPROBE_MUSL}
      -DVERPROBE_DOS=OFF
      -DVERPROBE_WIN32=OFF
      -DVERPROBE_ARM64=OFF
      -DBUILD_TESTING=${arm64_testing}
      -DVERPROBE_GTEST_SOURCES=${VERPROBE_GTEST_SOURCES}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${VERPROBE_ARM64_DIR}/verprobe)
