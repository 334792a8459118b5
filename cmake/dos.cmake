# The DOS programs (VERPROBE.COM, and the .COM programs the tests use),
# built by a sub-build of their own (cmake/dos/) with VERPROBE_DOS_CXX and
# placed beside the host binary. The sub-build is configured in a clean
# environment: the host's CFLAGS, CXXFLAGS, CPPFLAGS, LDFLAGS and ASMFLAGS
# are for the host program, and the .COM must be the same whatever they are.
include(ExternalProject)
set(VERPROBE_DOS_TREE ${PROJECT_BINARY_DIR}/dos)
# The tests' .COM programs only where this build's tests are, which run them.
set(dos_testing OFF)
if(BUILD_TESTING)
  find_package(GTest QUIET)
  set(dos_testing ${GTest_FOUND})
endif()
ExternalProject_Add(dos_programs
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/dos
  BINARY_DIR ${VERPROBE_DOS_TREE}
  CONFIGURE_COMMAND
    ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS
      --unset=LDFLAGS --unset=ASMFLAGS --unset=CC --unset=CXX --unset=ASM
    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
      -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      -DCMAKE_CXX_COMPILER=${VERPROBE_DOS_CXX}
      -DCMAKE_ASM_COMPILER=${VERPROBE_DOS_CXX}
      -DCMAKE_BUILD_TYPE=Release
      -DVERPROBE_WERROR=${VERPROBE_WERROR}
      -DVERPROBE_DOS_TESTS=${dos_testing}
      -DVERPROBE_OUTPUT_DIR=${PROJECT_BINARY_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS
    ${PROJECT_BINARY_DIR}/VERPROBE.COM
    ${PROJECT_BINARY_DIR}/VPWHY.COM
    ${PROJECT_BINARY_DIR}/HOLERUN.COM
    ${PROJECT_BINARY_DIR}/CRITRUN.COM
    ${PROJECT_BINARY_DIR}/UPPERRUN.COM
    ${PROJECT_BINARY_DIR}/UPPERCHK.COM
    ${VERPROBE_DOS_TREE}/verprobe_com_elf
    ${VERPROBE_DOS_TREE}/vpwhy_com_elf)
