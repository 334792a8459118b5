# Read by CPack once per generator: the .deb holds the Linux program with
# its Debian files in one package; each zip holds one system's program;
# the External generator stages the FreeDOS package for cmake/freedos_zip.cmake.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL ${CPACK_VERPROBE_DEB_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_COMPONENTS_ALL ${CPACK_VERPROBE_ZIP_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING IGNORE)  # one zip per component
elseif(CPACK_GENERATOR STREQUAL "External")  # the FreeDOS package
  set(CPACK_COMPONENTS_ALL ${CPACK_VERPROBE_EXTERNAL_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  # The generator's own file, the staged components in JSON, goes beside it.
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-freedos)
endif()
