# vpwhy's reporting part: freestanding like the layers, built beside them
# for every target. Included by the main build, the DOS build and the
# Windows sub-build.
get_filename_component(verprobe_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VPWHY_SOURCES
  ${verprobe_root}/src/vpwhy/why_report.cpp
  ${verprobe_root}/src/vpwhy/why_near_miss.cpp
  ${verprobe_root}/src/vpwhy/why_text.cpp
  ${verprobe_root}/src/vpwhy/why_walk.cpp
  ${verprobe_root}/src/vpwhy/why_words.cpp)
