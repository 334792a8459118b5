# Installing and packaging. `cmake --install` puts the program, its man
# page, its documentation and, where they were built, the DOS and Windows
# programs under the prefix. The package target (CPack) makes a .deb, a
# zip each for DOS and for Windows, and the FreeDOS package; the files only
# they carry are in components that a plain install leaves out.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# A plain install: the probe and vpwhy, which tells a person why the
# probe answers as it does.
install(TARGETS verprobe vpwhy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)
install(FILES doc/verprobe.1 doc/vpwhy.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT man)
install(FILES README.md LICENSE examples/CHECK14.BAT examples/check14.cmd
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT doc)
set(verprobe_programs_dir ${CMAKE_INSTALL_DATADIR}/verprobe)
# The programs for other systems are data here (no execute bit): this
# system cannot run them, only hand them on.
if(VERPROBE_DOS_BUILT)
  install(FILES ${PROJECT_BINARY_DIR}/VERPROBE.COM ${PROJECT_BINARY_DIR}/VPWHY.COM
    DESTINATION ${verprobe_programs_dir} COMPONENT programs)
endif()
if(VERPROBE_WIN32_BUILT)
  install(FILES ${PROJECT_BINARY_DIR}/verprobe.exe ${PROJECT_BINARY_DIR}/vpwhy.exe
    ${PROJECT_BINARY_DIR}/verprobe32.exe ${PROJECT_BINARY_DIR}/vpwhy32.exe
    DESTINATION ${verprobe_programs_dir} COMPONENT programs)
endif()

# The Debian package's own files: the man page and the changelog gzipped
# as Debian wants them (best compression, no name or time stamp inside),
# the copyright file (with musl's licence where musl is linked in), and,
# for a static binary only, the lintian override that says it is static
# on purpose.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  foreach(source doc/verprobe.1 doc/vpwhy.1 packaging/debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${staged}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}
      COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/${source} > ${staged}/${name}.gz
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      VERBATIM)
  endforeach()
  add_custom_target(debian_files ALL
    DEPENDS ${staged}/verprobe.1.gz ${staged}/vpwhy.1.gz ${staged}/changelog.gz)
  # musl's Files paragraph goes before the licence paragraphs, its licence
  # after them.
  file(READ ${packaging_dir}/debian/copyright deb_copyright)
  if(VERPROBE_HOST_LIBC MATCHES "^musl")
    file(READ ${packaging_dir}/debian/copyright-musl musl_copyright)
    string(FIND "${deb_copyright}" "\nLicense: ISC\n " licences_at)
    string(SUBSTRING "${deb_copyright}" 0 ${licences_at} files_paragraphs)
    string(SUBSTRING "${deb_copyright}" ${licences_at} -1 licences)
    string(FIND "${musl_copyright}" "\nLicense: MIT\n " musl_licence_at)
    string(SUBSTRING "${musl_copyright}" 0 ${musl_licence_at} musl_files)
    string(SUBSTRING "${musl_copyright}" ${musl_licence_at} -1 musl_licence)
    set(deb_copyright "${files_paragraphs}\n${musl_files}${licences}${musl_licence}")
  endif()
  file(WRITE ${staged}/copyright "${deb_copyright}")
  install(FILES ${staged}/verprobe.1.gz ${staged}/vpwhy.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${staged}/changelog.gz ${staged}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  if(VERPROBE_HOST_STATIC)
    file(READ ${packaging_dir}/debian/lintian-overrides overrides)
    if(VERPROBE_HOST_LIBC MATCHES "^musl" AND VERPROBE_MUSL_VERSION)
      string(APPEND overrides
        "# dpkg documents Static-Built-Using (deb-control(5)); lintian 2.116 does not know it yet.\n"
        "verprobe: unknown-field Static-Built-Using\n")
    endif()
    file(WRITE ${staged}/lintian-overrides "${overrides}")
    install(FILES ${staged}/lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME verprobe
      COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
  set(deb_components host debian)
else()
  message(STATUS "gzip not found: the package target makes no .deb")
endif()

# The zips, one per system, their files at the top level: the programs
# (each build/PROGRAM, named NAME in the zip where given as PROGRAM:NAME),
# a text file made CR LF from packaging/TEMPLATE.in, and the sample batch
# file.
function(verprobe_zip component template sample)
  get_filename_component(text ${template} NAME)
  configure_file(${packaging_dir}/${template}.in ${staged}/${component}/${text}
    @ONLY NEWLINE_STYLE DOS)
  foreach(program ${ARGN})
    string(REPLACE ":" ";" names "${program}")
    list(GET names 0 built)
    list(GET names -1 name)
    install(PROGRAMS ${PROJECT_BINARY_DIR}/${built} RENAME ${name}
      DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
  endforeach()
  install(FILES ${staged}/${component}/${text} ${PROJECT_SOURCE_DIR}/examples/${sample}
    DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()
set(zip_components)
if(VERPROBE_DOS_BUILT)
  verprobe_zip(dos dos/VERPROBE.TXT CHECK14.BAT VERPROBE.COM VPWHY.COM)
  list(APPEND zip_components dos)
  include(cmake/freedos_package.cmake)  # VERPROBE.ZIP, the FreeDOS package
endif()
# Both Windows zips hold verprobe.exe and vpwhy.exe, the names their users
# run.
if(VERPROBE_WIN32_BUILT)
  set(windows_edition 64-bit)
  set(windows_needs "64-bit Windows (x64); for 32-bit Windows, take the win32 zip.")
  verprobe_zip(win64 windows/README.TXT check14.cmd verprobe.exe vpwhy.exe)
  list(APPEND zip_components win64)
  set(windows_edition 32-bit)
  set(windows_needs "Windows XP or later: 32-bit, 64-bit, or ARM64 (through its x86 emulation).")
  verprobe_zip(win32 windows/README.TXT check14.cmd
    verprobe32.exe:verprobe.exe vpwhy32.exe:vpwhy.exe)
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
if(freedos_components)
  list(APPEND CPACK_GENERATOR External)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
# Each generator takes its own components (cmake/cpack_components.cmake).
set(CPACK_VERPROBE_DEB_COMPONENTS ${deb_components})
set(CPACK_VERPROBE_ZIP_COMPONENTS ${zip_components})
set(CPACK_VERPROBE_EXTERNAL_COMPONENTS ${freedos_components})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_components.cmake)
# The arm64 build's .deb, made by its own CPack beside this build's
# (cmake/cpack_other_debs.cmake).
if(VERPROBE_ARM64_BUILT AND deb_components)
  set(CPACK_VERPROBE_OTHER_DEBS ${VERPROBE_ARM64_DIR}/CPackConfig.cmake)
  set(CPACK_VERPROBE_CPACK ${CMAKE_CPACK_COMMAND})
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_other_debs.cmake)
endif()

# The description's last sentence says how the binary is linked.
file(READ ${packaging_dir}/debian/description deb_description)
if(VERPROBE_HOST_STATIC)
  string(APPEND deb_description
    " The binary is\nstatic and starts about as fast as a process can.")
else()
  string(APPEND deb_description
    " It is a small\nprogram with no dependency beyond the C library.")
endif()
# CPack puts the summary line in front.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${deb_description}")
set(CPACK_DEBIAN_PACKAGE_NAME verprobe)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack asks dpkg for the architecture, which names the machine building; a
# cross build names the machine its program is for (below).
if(NOT VERPROBE_HOST_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()  # a static binary depends on nothing
# The package's architecture is the build's: dpkg's own name for this
# machine, or the cross compiler's target in dpkg's words.
if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  find_program(DPKG dpkg)
  if(CMAKE_CROSSCOMPILING)
    set(deb_architectures "x86_64=amd64" "aarch64=arm64" "arm64=arm64" "i686=i386")
    foreach(pair IN LISTS deb_architectures)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 processor)
      if(CMAKE_SYSTEM_PROCESSOR STREQUAL processor)
        list(GET pair 1 CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
      endif()
    endforeach()
  elseif(DPKG)
    execute_process(COMMAND ${DPKG} --print-architecture
      OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
# A static musl binary carries musl: Debian names its source and version
# in Static-Built-Using. CPack has no variable for that field; it writes
# the Source field's value as given, so the field rides on that line.
if(VERPROBE_HOST_LIBC MATCHES "^musl" AND VERPROBE_MUSL_VERSION)
  set(CPACK_DEBIAN_PACKAGE_SOURCE "verprobe\nStatic-Built-Using: ${VERPROBE_MUSL_VERSION}")
endif()

set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)  # the zips hold their files at the top
set(CPACK_ARCHIVE_DOS_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-dos)
set(CPACK_ARCHIVE_WIN64_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_ARCHIVE_WIN32_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win32)
include(CPack)
