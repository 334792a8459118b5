# verprobe.exe, the Win32 console program, cross-compiled in a sub-build of
# its own (it needs another compiler) and placed beside the host binary.
# The sub-build is configured in a clean environment: the host's CFLAGS,
# CXXFLAGS and LDFLAGS (a distribution's -Wl,-z,relro, say) are for the
# host compiler and linker, not for the cross ones.
include(ExternalProject)
ExternalProject_Add(verprobe_exe
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/win32
  BINARY_DIR ${PROJECT_BINARY_DIR}/win32
  CONFIGURE_COMMAND
    ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS
      --unset=LDFLAGS --unset=CC --unset=CXX --unset=RC --unset=RCFLAGS
    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
      -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DVERPROBE_WERROR=${VERPROBE_WERROR}
      -DVERPROBE_VERSION=${PROJECT_VERSION}
      -DVERPROBE_OUTPUT_DIR=${PROJECT_BINARY_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/verprobe.exe ${PROJECT_BINARY_DIR}/vpwhy.exe)
