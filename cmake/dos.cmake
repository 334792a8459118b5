# VERPROBE.COM: the same three layers as a 16-bit real-mode DOS .COM, built
# with this machine's g++ in -m16 mode over src/platform/dos/. The start-up
# is 8086 code that refuses older CPUs; the rest runs in 16-bit mode but
# uses 32-bit registers: it needs a 386 or later.
enable_language(ASM)
include(CheckLinkerFlag)

# Only GCC's own freestanding headers are visible: a layer that reached
# for libc would fail to compile here.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE gcc_freestanding_include OUTPUT_STRIP_TRAILING_WHITESPACE)

set(dos_cxx_flags
  -m16 -march=i386 -Os
  -mregparm=3 -mpreferred-stack-boundary=2 -fomit-frame-pointer
  -ffreestanding -nostdinc -isystem ${gcc_freestanding_include}
  -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-pic -fno-pie -fno-stack-protector -fcf-protection=none
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -ffunction-sections -fdata-sections
  -g0  # a distribution's -g would add sections the .COM has no place for
  -flto)  # whole-program inlining: about a third smaller

# The linker script places every section it expects; any other one is an
# error. A .COM's single segment is readable, writable and executable at
# once: ld 2.39 and later warn of that unless told not to.
set(dos_linker_script ${PROJECT_SOURCE_DIR}/src/platform/dos/dos.ld)
set(dos_link_flags -nostdlib -static -no-pie
  -Wl,-T,${dos_linker_script} -Wl,--gc-sections -Wl,--build-id=none
  -Wl,--orphan-handling=error)
check_linker_flag(CXX -Wl,--no-warn-rwx-segments VERPROBE_LD_NO_WARN_RWX)
if(VERPROBE_LD_NO_WARN_RWX)
  list(APPEND dos_link_flags -Wl,--no-warn-rwx-segments)
endif()

# add_dos_com(<target> <FILE.COM> <sources>...): a .COM from its start-up
# and sources, linked as an ELF first (<target>_elf, so unused sections are
# dropped), then copied out as the flat image DOS loads at offset 100h.
function(add_dos_com target com_name)
  add_library(${target}_objects OBJECT ${ARGN})
  target_include_directories(${target}_objects PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target}_objects PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${dos_cxx_flags}>
    $<$<COMPILE_LANGUAGE:ASM>:-m16 -g0>)
  add_executable(${target}_elf $<TARGET_OBJECTS:${target}_objects>)
  set_target_properties(${target}_elf PROPERTIES
    LINKER_LANGUAGE CXX
    LINK_DEPENDS ${dos_linker_script})
  target_link_options(${target}_elf PRIVATE ${dos_cxx_flags} ${dos_link_flags})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${com_name}
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}_elf>
            ${PROJECT_BINARY_DIR}/${com_name}
    DEPENDS ${target}_elf
    COMMENT "Copying out ${com_name}")
  add_custom_target(${target} ALL DEPENDS ${PROJECT_BINARY_DIR}/${com_name})
endfunction()

add_dos_com(verprobe_com VERPROBE.COM
  src/platform/dos/start.S
  src/platform/dos/dos_platform.cpp
  ${VERPROBE_LAYER_SOURCES})

# VPWHY.COM: vpwhy over the same DOS calls and start-up, entered at its own
# routine.
include(${PROJECT_SOURCE_DIR}/cmake/why_sources.cmake)
add_dos_com(vpwhy_com VPWHY.COM
  src/platform/dos/start.S
  src/platform/dos/dos_platform.cpp
  src/platform/dos/vpwhy_dos.cpp
  ${VERPROBE_LAYER_SOURCES}
  ${VPWHY_SOURCES})
target_compile_definitions(vpwhy_com_objects PRIVATE DOS_PROGRAM_ENTRY=vpwhy_dos_start)
