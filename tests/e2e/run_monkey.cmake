# Runs the monkey once in a fresh data directory; ARGS holds its options, separated by "|".
file(REMOVE_RECURSE ${WORK})
string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${GATEFALL} --headless --data-dir ${WORK}/data --fixed-dt 0.0166667 ${args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gatefall exited with ${rc}\n${err}")
endif()
