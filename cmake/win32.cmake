# verprobe.exe, the Win32 console program, cross-compiled in a sub-build of
# its own (it needs another compiler) and placed beside the host binary.
include(ExternalProject)
ExternalProject_Add(verprobe_exe
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/win32
  BINARY_DIR ${PROJECT_BINARY_DIR}/win32
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DVERPROBE_OUTPUT_DIR=${PROJECT_BINARY_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/verprobe.exe)
