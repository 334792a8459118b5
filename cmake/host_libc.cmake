# How the host binary is linked. Static is the default: each call of the
# probe is one process start, and a static binary starts fastest. Static
# against musl is the smallest and quickest of all (no C library start-up
# to speak of); where musl is missing it falls back to glibc, and where no
# static C library exists at all, to a dynamic binary.
set(VERPROBE_HOST_LIBC "glibc, dynamic")

# The specs file that musl's gcc wrapper hands to gcc: with it, the one
# g++ compiles and links against musl's headers and libc.a. A cross build
# takes the wrapper of its machine's musl (aarch64-linux-musl-gcc, from
# Debian's musl-dev:arm64).
function(verprobe_find_musl_specs result)
  set(${result} "" PARENT_SCOPE)
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpmachine
      OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "-gnu.*$" "-musl" musl_machine "${machine}")
    set(wrapper_name ${musl_machine}-gcc)
    set(wrapper_package "musl-dev of the target machine, as musl-dev:arm64")
  else()
    set(wrapper_name musl-gcc)
    set(wrapper_package musl-tools)
  endif()
  find_program(MUSL_GCC ${wrapper_name})
  if(NOT MUSL_GCC)
    message(STATUS "${wrapper_name} not found (Debian package ${wrapper_package}): the host binary links glibc")
    return()
  endif()
  if(NOT CMAKE_C_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(STATUS "musl's specs need GNU gcc/g++ (the compiler is ${CMAKE_CXX_COMPILER_ID}): the host binary links glibc")
    return()
  endif()
  file(STRINGS ${MUSL_GCC} wrapper REGEX "-specs")
  string(REGEX MATCH "[^ \"']*musl-gcc\\.specs" specs "${wrapper}")
  if(NOT specs OR NOT EXISTS "${specs}")
    message(STATUS "${MUSL_GCC} names no specs file: the host binary links glibc")
    return()
  endif()
  set(CMAKE_REQUIRED_FLAGS -specs=${specs})
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)  # the flags reach the link too
  check_c_source_compiles("#include <unistd.h>
    int main(void) { return (int)getpid() == 0; }" verprobe_musl_links)
  if(verprobe_musl_links)
    set(${result} ${specs} PARENT_SCOPE)
  else()
    message(STATUS "a static musl program does not link here: the host binary links glibc")
  endif()
endfunction()

if(VERPROBE_STATIC)
  if(VERPROBE_MUSL)
    include(CheckCSourceCompiles)
    verprobe_find_musl_specs(verprobe_musl_specs)
  endif()
  if(verprobe_musl_specs)
    target_compile_options(verprobe PRIVATE -specs=${verprobe_musl_specs})
    # musl's static start-up never write-protects the RELRO segment, so
    # -z relro only pads the file up to a page boundary: 48 KiB on arm64,
    # where segments align to 64 KiB pages.
    target_link_options(verprobe PRIVATE -specs=${verprobe_musl_specs} -static -Wl,-z,norelro)
    set(VERPROBE_HOST_LIBC "musl, static")
    # The compilers' identification strings serve no user of the binary.
    add_custom_command(TARGET verprobe POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:verprobe>
      VERBATIM)
  else()
    check_linker_flag(C -static verprobe_links_static)
    if(verprobe_links_static)
      target_link_options(verprobe PRIVATE -static)
      set(VERPROBE_HOST_LIBC "glibc, static")
    else()
      message(STATUS "no static C library: the host binary is linked dynamically")
    endif()
  endif()
endif()
message(STATUS "host binary: ${VERPROBE_HOST_LIBC}")
