# Read by CPack once per generator: the .deb holds the Linux program with
# its Debian files in one package; each zip holds one system's program.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL ${CPACK_VERPROBE_DEB_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_COMPONENTS_ALL ${CPACK_VERPROBE_ZIP_COMPONENTS})
  set(CPACK_COMPONENTS_GROUPING IGNORE)  # one zip per component
endif()
