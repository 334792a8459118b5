# VERPROBE.COM: the same three layers as a 16-bit real-mode DOS .COM, built
# with this machine's g++ in -m16 mode over src/platform/dos/. The code runs
# in 16-bit mode but uses 32-bit registers: it needs a 386 or later.
enable_language(ASM)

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
  -flto)  # whole-program inlining: about a third smaller

add_library(dos_objects OBJECT
  src/platform/dos/start.S
  src/platform/dos/dos_platform.cpp
  ${VERPROBE_LAYER_SOURCES})
target_include_directories(dos_objects PRIVATE src)
target_compile_options(dos_objects PRIVATE
  $<$<COMPILE_LANGUAGE:CXX>:${dos_cxx_flags}>
  $<$<COMPILE_LANGUAGE:ASM>:-m16>)

# Linked as an ELF first (so unused sections are dropped), then copied out
# as the flat image DOS loads at offset 100h.
set(dos_linker_script ${PROJECT_SOURCE_DIR}/src/platform/dos/dos.ld)
add_executable(verprobe_com_elf $<TARGET_OBJECTS:dos_objects>)
set_target_properties(verprobe_com_elf PROPERTIES
  LINKER_LANGUAGE CXX
  LINK_DEPENDS ${dos_linker_script})
target_link_options(verprobe_com_elf PRIVATE
  ${dos_cxx_flags} -nostdlib -static -no-pie
  -Wl,-T,${dos_linker_script} -Wl,--gc-sections -Wl,--build-id=none
  -Wl,--no-warn-rwx-segments)

add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/VERPROBE.COM
  COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:verprobe_com_elf>
          ${PROJECT_BINARY_DIR}/VERPROBE.COM
  DEPENDS verprobe_com_elf
  COMMENT "Copying out VERPROBE.COM")
add_custom_target(verprobe_com ALL DEPENDS ${PROJECT_BINARY_DIR}/VERPROBE.COM)
