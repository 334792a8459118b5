# Run by CPack after it made this build's packages: the .debs of the cross
# builds (build/arm64) are made by their own CPack configurations and put
# beside this build's .deb.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(config ${CPACK_VERPROBE_OTHER_DEBS})
    get_filename_component(build ${config} DIRECTORY)
    get_filename_component(name ${build} NAME)
    set(out ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/${name})
    execute_process(COMMAND ${CPACK_VERPROBE_CPACK} --config ${config} -G DEB -B ${out}
      RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
    file(GLOB debs ${out}/*.deb)
    if(failed OR NOT debs)
      message(FATAL_ERROR "the .deb of ${build} was not made:\n${log}")
    endif()
    file(COPY ${debs} DESTINATION ${CPACK_PACKAGE_DIRECTORY})
    message(STATUS "package: ${debs} copied to ${CPACK_PACKAGE_DIRECTORY}")
  endforeach()
endif()
