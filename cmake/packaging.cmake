# Installing and packaging. `cmake --install` puts the program, its man
# page, its documentation and, where they were built, the DOS and Windows
# programs under the prefix. The package target (CPack) makes a .deb and a
# zip each for DOS and for Windows; the files only they carry are in
# components that a plain install leaves out.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# A plain install.
install(TARGETS verprobe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)
install(FILES doc/verprobe.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT man)
install(FILES README.md LICENSE examples/CHECK14.BAT examples/check14.cmd
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT doc)
set(verprobe_programs_dir ${CMAKE_INSTALL_DATADIR}/verprobe)
if(VERPROBE_DOS)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/VERPROBE.COM
    DESTINATION ${verprobe_programs_dir} COMPONENT programs)
endif()
if(TARGET verprobe_exe)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/verprobe.exe
    DESTINATION ${verprobe_programs_dir} COMPONENT programs)
endif()
if(TARGET verprobe32_exe)
  install(FILES ${PROJECT_BINARY_DIR}/verprobe32.exe
    DESTINATION ${verprobe_programs_dir} COMPONENT programs)
endif()

# The Debian package's own files: the man page and the changelog gzipped
# as Debian wants them (best compression, no name or time stamp inside),
# the copyright file, and the lintian override for the static binary.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  foreach(source doc/verprobe.1 packaging/debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${staged}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}
      COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/${source} > ${staged}/${name}.gz
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      VERBATIM)
  endforeach()
  add_custom_target(debian_files ALL DEPENDS ${staged}/verprobe.1.gz ${staged}/changelog.gz)
  install(FILES ${staged}/verprobe.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${staged}/changelog.gz ${packaging_dir}/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${packaging_dir}/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME verprobe
    COMPONENT debian EXCLUDE_FROM_ALL)
  set(deb_components host debian)
else()
  message(STATUS "gzip not found: the package target makes no .deb")
endif()

# The zips, one per system, their files at the top level: the program
# (build/PROGRAM, named NAME in the zip), a text file made CR LF from
# packaging/TEMPLATE.in, and the sample batch file.
function(verprobe_zip component program name template sample)
  get_filename_component(text ${template} NAME)
  configure_file(${packaging_dir}/${template}.in ${staged}/${component}/${text}
    @ONLY NEWLINE_STYLE DOS)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/${program} RENAME ${name}
    DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${staged}/${component}/${text} ${PROJECT_SOURCE_DIR}/examples/${sample}
    DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()
set(zip_components)
if(VERPROBE_DOS)
  verprobe_zip(dos VERPROBE.COM VERPROBE.COM dos/VERPROBE.TXT CHECK14.BAT)
  list(APPEND zip_components dos)
endif()
# Both Windows zips hold verprobe.exe, the name their users run.
if(TARGET verprobe_exe)
  set(windows_edition 64-bit)
  set(windows_needs "64-bit Windows (x64); for 32-bit Windows, take the win32 zip.")
  verprobe_zip(win64 verprobe.exe verprobe.exe windows/README.TXT check14.cmd)
  list(APPEND zip_components win64)
endif()
if(TARGET verprobe32_exe)
  set(windows_edition 32-bit)
  set(windows_needs "Windows XP or later: 32-bit, 64-bit, or ARM64 (through its x86 emulation).")
  verprobe_zip(win32 verprobe32.exe verprobe.exe windows/README.TXT check14.cmd)
  list(APPEND zip_components win32)
endif()

set(CPACK_PACKAGE_NAME verprobe)
set(CPACK_PACKAGE_VENDOR "The verprobe authors")
set(CPACK_PACKAGE_CONTACT "The verprobe authors <verprobe@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR)
if(deb_components)
  list(APPEND CPACK_GENERATOR DEB)
endif()
if(zip_components)
  list(APPEND CPACK_GENERATOR ZIP)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
# Each generator takes its own components (cmake/cpack_components.cmake).
set(CPACK_VERPROBE_DEB_COMPONENTS ${deb_components})
set(CPACK_VERPROBE_ZIP_COMPONENTS ${zip_components})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_components.cmake)
# The arm64 build's .deb, made by its own CPack beside this build's
# (cmake/cpack_other_debs.cmake).
if(TARGET verprobe_arm64 AND deb_components)
  set(CPACK_VERPROBE_OTHER_DEBS ${VERPROBE_ARM64_DIR}/CPackConfig.cmake)
  set(CPACK_VERPROBE_CPACK ${CMAKE_CPACK_COMMAND})
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_other_debs.cmake)
endif()

file(READ ${packaging_dir}/debian/description deb_description)
# CPack puts the summary line in front.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${deb_description}")
set(CPACK_DEBIAN_PACKAGE_NAME verprobe)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack asks dpkg for the architecture, which names the machine building; a
# cross build names the machine its program is for.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
if(VERPROBE_HOST_LIBC MATCHES "dynamic")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()  # a static binary depends on nothing

set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)  # the zips hold their files at the top
set(CPACK_ARCHIVE_DOS_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-dos)
set(CPACK_ARCHIVE_WIN64_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_ARCHIVE_WIN32_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win32)
include(CPack)
