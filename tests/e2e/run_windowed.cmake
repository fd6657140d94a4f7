# Runs one script in a window (SDL's offscreen driver) from inside WORK, so its screenshot steps
# and --screenshot write their pictures there; then checks that every picture named is a PNG of
# the window's size, and that no two are the same picture.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/script_args.cmake)
gf_script_args(${SCRIPT} extra)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
          ${GATEFALL} --data-dir ${WORK}/data --fixed-dt 0.02 --script ${SCRIPT}
          --report ${WORK}/report.jsonl ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(READ ${WORK}/report.jsonl report)
  message(FATAL_ERROR "gatefall exited with ${rc}\n--- report\n${report}\n--- stderr\n${err}")
endif()
# The pictures: every "file" of a screenshot step, and the --screenshot option's.
file(READ ${SCRIPT} text)
string(REGEX MATCHALL "\"file\": *\"[^\"]+\"" named "${text}")
set(pictures)
foreach(entry ${named})
  string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" picture "${entry}")
  list(APPEND pictures ${picture})
endforeach()
list(FIND extra --screenshot at)
if(at GREATER -1)
  math(EXPR at "${at} + 1")
  list(GET extra ${at} picture)
  list(APPEND pictures ${picture})
endif()
set(seen)
foreach(picture ${pictures})
  if(NOT EXISTS ${WORK}/${picture})
    message(FATAL_ERROR "no picture ${picture}\n${err}")
  endif()
  # The PNG signature, then the header chunk's width and height: the 540 x 960 window.
  file(READ ${WORK}/${picture} head LIMIT 24 HEX)
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000021c000003c0$")
    message(FATAL_ERROR "${picture} is not a 540 x 960 PNG: ${head}")
  endif()
  file(SHA256 ${WORK}/${picture} sum)
  list(FIND seen ${sum} earlier)
  if(earlier GREATER -1)
    message(FATAL_ERROR "${picture} is the same picture as an earlier one")
  endif()
  list(APPEND seen ${sum})
endforeach()
