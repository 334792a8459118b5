# The Windows console programs, each cross-compiled in a sub-build of its
# own (they need other compilers) and placed beside the host binary:
# verprobe.exe and vpwhy.exe for 64-bit Windows, and verprobe32.exe and
# vpwhy32.exe for 32-bit Windows (XP on, and every 64-bit Windows through
# its 32-bit layer). Both compilers were found (cmake/choose_programs.cmake).
# A sub-build is configured in a clean environment: the host's CFLAGS,
# CXXFLAGS and LDFLAGS (a distribution's -Wl,-z,relro, say) are for the
# host compiler and linker, not for the cross ones.
include(ExternalProject)

# verprobe_windows_programs(TARGET TOOLCHAIN SUBDIR SUFFIX): the sub-build
# in build/SUBDIR with cmake/TOOLCHAIN, making build/verprobeSUFFIX.exe and
# build/vpwhySUFFIX.exe.
function(verprobe_windows_programs target toolchain subdir suffix)
  set(test_programs "")  # built by the 64-bit sub-build alone
  if(BUILD_TESTING AND suffix STREQUAL "")
    set(test_programs ${PROJECT_BINARY_DIR}/widearg.exe)
  endif()
  ExternalProject_Add(${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/win32
    BINARY_DIR ${PROJECT_BINARY_DIR}/${subdir}
    CONFIGURE_COMMAND
      ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS
        --unset=LDFLAGS --unset=CC --unset=CXX --unset=RC --unset=RCFLAGS
      ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
        -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${toolchain}
        -DCMAKE_BUILD_TYPE=Release
        -DVERPROBE_WERROR=${VERPROBE_WERROR}
        -DVERPROBE_WIN32_TESTS=${BUILD_TESTING}
        -DVERPROBE_VERSION=${PROJECT_VERSION}
        -DVERPROBE_OUTPUT_DIR=${PROJECT_BINARY_DIR}
        -DVERPROBE_OUTPUT_SUFFIX=${suffix}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/verprobe${suffix}.exe
                     ${PROJECT_BINARY_DIR}/vpwhy${suffix}.exe
                     ${test_programs})
endfunction()

verprobe_windows_programs(verprobe_exe mingw-w64.cmake win64 "")
verprobe_windows_programs(verprobe32_exe mingw-w64-i686.cmake win32 32)
