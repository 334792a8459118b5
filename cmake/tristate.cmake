# The options that choose what is built: VERPROBE_DOS, VERPROBE_WIN32 and
# VERPROBE_MUSL each take AUTO (the default: built where this machine has
# the tools), ON (configure fails, saying why, where it cannot) or OFF.
# Each decision adds a line to the summary that ends the configure
# (verprobe_print_summary).

set(verprobe_summary "")
set(verprobe_refusals "")

# verprobe_tristate(NAME DOC): the cache entry NAME, AUTO, ON or OFF, read
# into NAME_CHOICE (any of CMake's true or false words is taken as ON or OFF).
function(verprobe_tristate name doc)
  set(${name} AUTO CACHE STRING "${doc}: AUTO, ON or OFF")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${name}}" value)
  if(value STREQUAL "AUTO")
    set(choice AUTO)
  elseif(value MATCHES "^(ON|YES|Y|TRUE|1)$")
    set(choice ON)
  elseif(value MATCHES "^(OFF|NO|N|FALSE|0)$")
    set(choice OFF)
  else()
    message(FATAL_ERROR "${name} is '${${name}}': it must be AUTO, ON or OFF")
  endif()
  set(${name}_CHOICE ${choice} PARENT_SCOPE)
endfunction()

# verprobe_decide(NAME WHAT CAN WITH_OR_WHY_NOT [NOT_TEXT]): whether the
# part WHAT is built, from NAME's choice and whether it CAN be built here:
# NAME_BUILT is set, and a summary line says with what, or (after NOT_TEXT,
# "not built" unless given) why not. ON where it cannot be built is a
# refusal, which fails the configure at its end.
macro(verprobe_decide name what can with_or_why_not)
  set(not_text "not built")
  if(${ARGC} GREATER 4)
    set(not_text "${ARGV4}")
  endif()
  if(${name}_CHOICE STREQUAL "OFF")
    set(${name}_BUILT OFF)
    verprobe_summary_line("${what}" "${not_text}: ${name}=OFF")
  elseif(${can})
    set(${name}_BUILT ON)
    verprobe_summary_line("${what}" "${with_or_why_not}  [${name}=${${name}_CHOICE}]")
  else()
    set(${name}_BUILT OFF)
    verprobe_summary_line("${what}" "${not_text}: ${with_or_why_not}  [${name}=${${name}_CHOICE}]")
    if(${name}_CHOICE STREQUAL "ON")
      string(STRIP "${what}" refused_part)
      list(APPEND verprobe_refusals "${name}=ON cannot be met (${refused_part}): ${with_or_why_not}")
    endif()
  endif()
endmacro()

# verprobe_summary_line(WHAT TEXT): one line of the summary.
macro(verprobe_summary_line what text)
  string(LENGTH "${what}" what_length)
  math(EXPR pad_length "22 - ${what_length}")
  if(pad_length LESS 1)
    set(pad_length 1)
  endif()
  string(REPEAT " " ${pad_length} pad)
  list(APPEND verprobe_summary "  ${what}${pad}${text}")
endmacro()

# The summary, then any refusal as the configure's error.
function(verprobe_print_summary)
  list(JOIN verprobe_summary "\n" lines)
  message(STATUS "verprobe ${PROJECT_VERSION}: what will be built, with what, and why not\n${lines}")
  if(verprobe_refusals)
    list(JOIN verprobe_refusals "\n" refused)
    message(FATAL_ERROR "${refused}")
  endif()
endfunction()
