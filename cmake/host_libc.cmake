# How the host binary is linked. Static is the default: each call of the
# probe is one process start, and a static binary starts fastest. Static
# against musl is the smallest and quickest of all (no C library start-up
# to speak of). VERPROBE_MUSL: AUTO uses musl where it is found, else
# static glibc, else (no static C library at all) a dynamic binary; ON
# fails the configure without musl; OFF links glibc.
verprobe_tristate(VERPROBE_MUSL "Link the static host binary against musl")
set(VERPROBE_HOST_LIBC "glibc, dynamic")
set(VERPROBE_HOST_STATIC OFF)
set(VERPROBE_MUSL_VERSION "")
# The host programs linked so: the probe, and vpwhy beside it.
set(verprobe_host_programs verprobe)
if(TARGET vpwhy)
  list(APPEND verprobe_host_programs vpwhy)
endif()

# The specs file that musl's gcc wrapper hands to gcc: with it, the one
# g++ compiles and links against musl's headers and libc.a. A cross build
# takes the wrapper of its machine's musl (aarch64-linux-musl-gcc, from
# Debian's musl-dev:arm64). Gives the specs file, or "" and in why_not the
# reason.
function(verprobe_find_musl_specs result why_not)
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
    set(${why_not} "${wrapper_name} not found (Debian package ${wrapper_package})" PARENT_SCOPE)
    return()
  endif()
  if(NOT CMAKE_C_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(${why_not} "musl's specs need GNU gcc/g++ (the compiler is ${CMAKE_CXX_COMPILER_ID})" PARENT_SCOPE)
    return()
  endif()
  file(STRINGS ${MUSL_GCC} wrapper REGEX "-specs")
  string(REGEX MATCH "[^ \"']*musl-gcc\\.specs" specs "${wrapper}")
  if(NOT specs OR NOT EXISTS "${specs}")
    set(${why_not} "${MUSL_GCC} names no specs file" PARENT_SCOPE)
    return()
  endif()
  set(CMAKE_REQUIRED_FLAGS -specs=${specs})
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)  # the flags reach the link too
  check_c_source_compiles("#include <unistd.h>
    int main(void) { return (int)getpid() == 0; }" verprobe_musl_links)
  if(verprobe_musl_links)
    set(${result} ${specs} PARENT_SCOPE)
  else()
    set(${why_not} "a static musl program does not link here" PARENT_SCOPE)
  endif()
endfunction()

# musl's version as its Debian package gives it, for the package's
# Static-Built-Using field; "" where musl is not Debian's.
function(verprobe_musl_debian_version specs result)
  set(${result} "" PARENT_SCOPE)
  find_program(DPKG_QUERY dpkg-query)
  find_program(DPKG dpkg)
  if(NOT DPKG_QUERY OR NOT DPKG)
    return()
  endif()
  get_filename_component(specs_real ${specs} REALPATH)
  execute_process(COMMAND ${DPKG} -S ${specs_real}
    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  string(REGEX REPLACE ": .*" "" owner "${owner}")  # "musl-dev:amd64: <path>"
  if(NOT status EQUAL 0 OR NOT owner)
    return()
  endif()
  execute_process(COMMAND ${DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})" ${owner}
    OUTPUT_VARIABLE source RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    set(${result} "${source}" PARENT_SCOPE)
  endif()
endfunction()

set(musl_can OFF)
if(NOT VERPROBE_STATIC)
  set(musl_text "the host binary is dynamic (VERPROBE_STATIC=OFF)")
elseif(NOT VERPROBE_MUSL_CHOICE STREQUAL "OFF")
  include(CheckCSourceCompiles)
  verprobe_find_musl_specs(verprobe_musl_specs musl_text)
  if(verprobe_musl_specs)
    set(musl_can ON)
  endif()
endif()
if(musl_can AND NOT VERPROBE_MUSL_CHOICE STREQUAL "OFF")
  foreach(program ${verprobe_host_programs})
    target_compile_options(${program} PRIVATE -specs=${verprobe_musl_specs})
    # musl's static start-up never write-protects the RELRO segment, so
    # -z relro only pads the file up to a page boundary: 48 KiB on arm64,
    # where segments align to 64 KiB pages.
    target_link_options(${program} PRIVATE -specs=${verprobe_musl_specs} -static -Wl,-z,norelro)
    # The compilers' identification strings serve no user of the binary.
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${program}>
      VERBATIM)
  endforeach()
  set(VERPROBE_HOST_LIBC "musl, static")
  set(VERPROBE_HOST_STATIC ON)
  verprobe_musl_debian_version(${verprobe_musl_specs} VERPROBE_MUSL_VERSION)
elseif(VERPROBE_STATIC)
  check_linker_flag(C -static verprobe_links_static)
  if(verprobe_links_static)
    foreach(program ${verprobe_host_programs})
      target_link_options(${program} PRIVATE -static)
    endforeach()
    set(VERPROBE_HOST_LIBC "glibc, static")
    set(VERPROBE_HOST_STATIC ON)
  else()
    set(VERPROBE_HOST_LIBC "glibc, dynamic: there is no static C library")
  endif()
endif()
set(musl_with "musl's specs (${verprobe_musl_specs})")
if(VERPROBE_MUSL_VERSION)
  string(APPEND musl_with ", Debian's ${VERPROBE_MUSL_VERSION}")
endif()
if(NOT musl_can)
  set(musl_with "${musl_text}")
endif()
verprobe_summary_line("verprobe (Linux)" "${VERPROBE_HOST_LIBC}, with ${CMAKE_CXX_COMPILER}")
verprobe_decide(VERPROBE_MUSL "  musl C library" musl_can "${musl_with}" "not used")
