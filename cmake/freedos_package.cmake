# The FreeDOS package, VERPROBE.ZIP: the layout FreeDOS's installers (FDINST,
# FDNPKG) unpack under %DOSDIR%, every path 8.3 and upper case, with its
# description in APPINFO\VERPROBE.LSM (named after the package, as they
# require). A CPack component of its own beside the zips; included from
# cmake/packaging.cmake where VERPROBE.COM is built, before include(CPack).
set(VERPROBE_PRIMARY_SITE "https://example.org/verprobe/" CACHE STRING
  "Where the FreeDOS package's LSM says the program is published")
# The LSM's entry date: the day of the configure (SOURCE_DATE_EPOCH, when
# set, fixes it for a reproducible package).
string(TIMESTAMP VERPROBE_ENTERED_DATE "%Y-%m-%d" UTC)
configure_file(${packaging_dir}/freedos/VERPROBE.LSM.in ${staged}/freedos/VERPROBE.LSM
  @ONLY NEWLINE_STYLE DOS)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${staged}/freedos/LICENSE.TXT
  @ONLY NEWLINE_STYLE DOS)

# The package's files, one a line: its directory in the package, the file.
set(freedos_package_files
  "APPINFO|${staged}/freedos/VERPROBE.LSM"
  "BIN|${PROJECT_BINARY_DIR}/VERPROBE.COM"
  "BIN|${PROJECT_BINARY_DIR}/VPWHY.COM"
  "DOC/VERPROBE|${staged}/dos/VERPROBE.TXT"
  "DOC/VERPROBE|${staged}/freedos/LICENSE.TXT")
foreach(entry IN LISTS freedos_package_files)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 directory)
  list(GET entry 1 file)
  install(FILES ${file} DESTINATION ${directory} COMPONENT freedos EXCLUDE_FROM_ALL)
endforeach()

# SOURCE\VERPROBE\SOURCES.ZIP: the source tree the package is made from,
# zipped when the package is (cmake/freedos_sources.cmake).
find_package(Git QUIET)
install(CODE "set(verprobe_source_dir [[${PROJECT_SOURCE_DIR}]])
set(verprobe_git [[${GIT_EXECUTABLE}]])" COMPONENT freedos EXCLUDE_FROM_ALL)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/freedos_sources.cmake
  COMPONENT freedos EXCLUDE_FROM_ALL)

# Made by CPack's External generator: it installs the component into a
# staging directory, and cmake/freedos_zip.cmake zips that as VERPROBE.ZIP
# (a zip generator would name it VERPROBE.zip).
set(freedos_components freedos)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/freedos_zip.cmake)
