# Which of the programs for other systems a plain configure builds: each
# only where this machine can build it, with a message saying why not.

# VERPROBE.COM needs GNU g++ able to emit 16-bit code (-m16: x86 hosts).
set(verprobe_dos_by_default OFF)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "VERPROBE.COM is not built: it needs GNU g++ with -m16 (the compiler is ${CMAKE_CXX_COMPILER_ID})")
else()
  # Compiled only: there is no 16-bit library to link a test program with.
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  check_cxx_compiler_flag("-m16 -march=i386" verprobe_compiler_has_m16)
  unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
  if(verprobe_compiler_has_m16)
    set(verprobe_dos_by_default ON)
  else()
    message(STATUS "VERPROBE.COM is not built: ${CMAKE_CXX_COMPILER} cannot emit 16-bit x86 code (-m16)")
  endif()
endif()

# The Windows programs need the MinGW-w64 cross compilers: verprobe.exe the
# 64-bit one, verprobe32.exe the 32-bit one. Each is built where its
# compiler is found; VERPROBE_WIN32 is on where either is.
find_program(MINGW_CXX x86_64-w64-mingw32-g++)
if(MINGW_CXX)
  set(verprobe_win64_compiler ON)
else()
  set(verprobe_win64_compiler OFF)
  message(STATUS "verprobe.exe is not built: x86_64-w64-mingw32-g++ not found (Debian package g++-mingw-w64-x86-64)")
endif()
find_program(MINGW32_CXX i686-w64-mingw32-g++)
if(MINGW32_CXX)
  set(verprobe_win32_compiler ON)
else()
  set(verprobe_win32_compiler OFF)
  message(STATUS "verprobe32.exe is not built: i686-w64-mingw32-g++ not found (Debian package g++-mingw-w64-i686)")
endif()
if(verprobe_win64_compiler OR verprobe_win32_compiler)
  set(verprobe_win32_by_default ON)
else()
  set(verprobe_win32_by_default OFF)
endif()

# The arm64 Linux program is this same project built again by Debian's
# aarch64 cross compiler; a build that is itself a cross build (or runs on
# arm64 already) makes no second one.
set(verprobe_arm64_by_default OFF)
if(NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  find_program(AARCH64_CXX aarch64-linux-gnu-g++)
  if(AARCH64_CXX)
    set(verprobe_arm64_by_default ON)
  else()
    message(STATUS "the arm64 program is not built: aarch64-linux-gnu-g++ not found (Debian package g++-aarch64-linux-gnu)")
  endif()
endif()
