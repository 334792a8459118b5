# Which programs for other systems this configure builds, each with the
# tools it needs; VERPROBE_MUSL is decided in cmake/host_libc.cmake.

# --- VERPROBE.COM and the other DOS programs -------------------------------
# GNU g++ able to emit 16-bit code (-m16: x86 hosts): the host's compiler
# when it is g++, else the g++ on the PATH. Only compiled here: there is no
# 16-bit library to link a test program with.
verprobe_tristate(VERPROBE_DOS "Build VERPROBE.COM, the 16-bit DOS program")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(dos_cxx_default ${CMAKE_CXX_COMPILER})
else()
  find_program(dos_cxx_default NAMES g++)
endif()
set(VERPROBE_DOS_CXX "${dos_cxx_default}" CACHE FILEPATH "The GNU g++ that builds the DOS programs (-m16)")
set(dos_can OFF)
if(VERPROBE_DOS_CHOICE STREQUAL "OFF")
elseif(NOT VERPROBE_DOS_CXX)
  set(dos_text "it needs GNU g++ with -m16 (the compiler is ${CMAKE_CXX_COMPILER_ID}, and no g++ is on the PATH)")
else()
  set(m16_probe ${PROJECT_BINARY_DIR}/CMakeFiles/m16_probe.cpp)
  file(WRITE ${m16_probe} "int probe_m16(int a) { return a + 1; }\n")
  execute_process(
    COMMAND ${VERPROBE_DOS_CXX} -m16 -march=i386 -ffreestanding -c ${m16_probe} -o ${m16_probe}.o
    RESULT_VARIABLE m16_status OUTPUT_QUIET ERROR_VARIABLE m16_error)
  if(m16_status EQUAL 0)
    set(dos_can ON)
    set(dos_text "${VERPROBE_DOS_CXX} -m16, a sub-build in dos/ without the host's flags")
  else()
    string(REGEX REPLACE "\n.*" "" m16_error "${m16_error}")
    set(dos_text "${VERPROBE_DOS_CXX} cannot emit 16-bit x86 code (-m16)")
    if(m16_error)
      string(APPEND dos_text ": ${m16_error}")
    endif()
  endif()
endif()
verprobe_decide(VERPROBE_DOS "VERPROBE.COM (DOS)" dos_can "${dos_text}")

# --- The Windows programs ------------------------------------------------
# Each needs its MinGW-w64 g++; all of them or none are built, so that the
# same source gives the same packages. One line a program:
# "<program>|<compiler>|<Debian package>".
verprobe_tristate(VERPROBE_WIN32 "Build the Windows console programs")
set(verprobe_windows_programs
  "verprobe.exe|x86_64-w64-mingw32-g++|g++-mingw-w64-x86-64"
  "verprobe32.exe|i686-w64-mingw32-g++|g++-mingw-w64-i686"
)
set(win32_can ON)
set(win32_with "")
set(win32_missing "")
foreach(entry IN LISTS verprobe_windows_programs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 compiler)
  list(GET entry 2 package)
  string(MAKE_C_IDENTIFIER "MINGW_${compiler}" compiler_variable)
  find_program(${compiler_variable} ${compiler})
  if(${compiler_variable})
    list(APPEND win32_with "${program} with ${${compiler_variable}}")
  else()
    set(win32_can OFF)
    list(APPEND win32_missing "${compiler} (Debian package ${package})")
  endif()
endforeach()
if(win32_can)
  list(JOIN win32_with ", " win32_text)
else()
  list(JOIN win32_missing ", " win32_text)
  set(win32_text "not found: ${win32_text}")
endif()
verprobe_decide(VERPROBE_WIN32 "Windows programs" win32_can "${win32_text}")

# --- The arm64 Linux program -----------------------------------------------
# This same project built again by Debian's aarch64 cross compiler (a
# sub-build in arm64/); a build that is itself a cross build, or runs on
# arm64 already, makes no second one.
verprobe_tristate(VERPROBE_ARM64 "Build the arm64 Linux program, its tests and its .deb")
set(arm64_can OFF)
if(CMAKE_CROSSCOMPILING OR CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(arm64_text "this build is not an x86-64 host's")
else()
  find_program(AARCH64_CXX aarch64-linux-gnu-g++)
  if(AARCH64_CXX)
    set(arm64_can ON)
    set(arm64_text "${AARCH64_CXX}, a sub-build in arm64/ without the host's flags")
  else()
    set(arm64_text "not found: aarch64-linux-gnu-g++ (Debian package g++-aarch64-linux-gnu)")
  endif()
endif()
verprobe_decide(VERPROBE_ARM64 "arm64 Linux" arm64_can "${arm64_text}")
