# Run at install time of the FreeDOS package's component (CPack): zips the
# source tree into SOURCE/VERPROBE/SOURCES.ZIP under the install prefix.
# From a git checkout, the tracked files as they are in the work tree; from
# an unpacked tarball (no git), every file but the build trees.
# Set before this runs: verprobe_source_dir, verprobe_git (may be empty).
set(sources_zip "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/SOURCE/VERPROBE/SOURCES.ZIP")
set(files)
if(verprobe_git AND EXISTS "${verprobe_source_dir}/.git")
  execute_process(COMMAND "${verprobe_git}" -c core.quotePath=false ls-files
    WORKING_DIRECTORY "${verprobe_source_dir}"
    OUTPUT_VARIABLE tracked RESULT_VARIABLE git_result)
  if(git_result EQUAL 0)
    string(REPLACE "\n" ";" tracked "${tracked}")
    foreach(file IN LISTS tracked)
      if(NOT file STREQUAL "" AND EXISTS "${verprobe_source_dir}/${file}")
        list(APPEND files "${file}")  # a file deleted but not yet committed is left out
      endif()
    endforeach()
  endif()
endif()
if(NOT files)
  # The build trees are left out before the walk, not after it: one may
  # hold a wine prefix, whose drive links lead to the whole file system.
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${verprobe_source_dir}"
    "${verprobe_source_dir}/*")
  list(FILTER entries EXCLUDE REGEX "^(build.*|\\.git)$")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${verprobe_source_dir}/${entry}")
      file(GLOB_RECURSE below LIST_DIRECTORIES false RELATIVE "${verprobe_source_dir}"
        "${verprobe_source_dir}/${entry}/*")
      list(APPEND files ${below})
    else()
      list(APPEND files "${entry}")
    endif()
  endforeach()
endif()
list(SORT files)
get_filename_component(sources_dir "${sources_zip}" DIRECTORY)
file(MAKE_DIRECTORY "${sources_dir}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${sources_zip}" --format=zip -- ${files}
  WORKING_DIRECTORY "${verprobe_source_dir}" RESULT_VARIABLE tar_result)
if(NOT tar_result EQUAL 0)
  message(FATAL_ERROR "could not zip the sources into ${sources_zip}")
endif()
list(LENGTH files file_count)
message(STATUS "Sources: ${sources_zip} (${file_count} files)")
