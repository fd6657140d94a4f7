# A malformed script must be refused before anything runs: exit code 2 and one line naming the step.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${GATEFALL} --headless --data-dir ${WORK} --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "expected exit code 2, got ${rc}\n${err}")
endif()
if(NOT err MATCHES "^script .*: ")
  message(FATAL_ERROR "expected one line naming the script, got: ${err}")
endif()
