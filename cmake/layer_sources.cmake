# The three layers: freestanding code that every target compiles unchanged.
# Included by the main build, the DOS build and the Windows sub-build.
get_filename_component(verprobe_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VERPROBE_LAYER_SOURCES
  ${verprobe_root}/src/version_probe.cpp
  ${verprobe_root}/src/text_line_reader.cpp
  ${verprobe_root}/src/text_handle.cpp)
