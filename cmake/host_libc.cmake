# How the host binary is linked. Static is the default: each call of the
# probe is one process start, and a static binary starts fastest. Static
# against musl is the smallest and quickest of all (no C library start-up
# to speak of); where musl is missing it falls back to glibc, and where no
# static C library exists at all, to a dynamic binary.
set(VERPROBE_HOST_LIBC "glibc, dynamic")
# The host programs linked so: the probe, and vpwhy beside it.
set(verprobe_host_programs verprobe)
if(TARGET vpwhy)
  list(APPEND verprobe_host_programs vpwhy)
endif()

# The specs file that musl's gcc wrapper hands to gcc: with it, the one
# g++ compiles and links against musl's headers and libc.a.
function(verprobe_find_musl_specs result)
  set(${result} "" PARENT_SCOPE)
  find_program(MUSL_GCC musl-gcc)
  if(NOT MUSL_GCC)
    message(STATUS "musl-gcc not found (Debian package musl-tools): the host binary links glibc")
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
    foreach(program ${verprobe_host_programs})
      target_compile_options(${program} PRIVATE -specs=${verprobe_musl_specs})
      target_link_options(${program} PRIVATE -specs=${verprobe_musl_specs} -static)
      # The compilers' identification strings serve no user of the binary.
      add_custom_command(TARGET ${program} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${program}>
        VERBATIM)
    endforeach()
    set(VERPROBE_HOST_LIBC "musl, static")
  else()
    check_linker_flag(C -static verprobe_links_static)
    if(verprobe_links_static)
      foreach(program ${verprobe_host_programs})
        target_link_options(${program} PRIVATE -static)
      endforeach()
      set(VERPROBE_HOST_LIBC "glibc, static")
    else()
      message(STATUS "no static C library: the host binary is linked dynamically")
    endif()
  endif()
endif()
message(STATUS "host binary: ${VERPROBE_HOST_LIBC}")
