# CPack's External generator runs this once the FreeDOS package's files are
# staged (under the component's name): it zips them, paths relative to the
# component's directory, as VERPROBE.ZIP (its entries deflated).
set(staged "${CPACK_TEMPORARY_DIRECTORY}/freedos")
file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
list(SORT staged_files)
set(package "${CPACK_TOPLEVEL_DIRECTORY}/VERPROBE.ZIP")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${package}" --format=zip -- ${staged_files}
  WORKING_DIRECTORY "${staged}" RESULT_VARIABLE zip_result)
if(NOT zip_result EQUAL 0)
  message(FATAL_ERROR "could not zip ${staged} into ${package}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${package}")
