# Determinism: the same script with the same seed, twice, in two fresh data directories, must
# write the same report.
# A sibling "<name>.args" file adds options (one per line), as for a single run.
include(${CMAKE_CURRENT_LIST_DIR}/script_args.cmake)
gf_script_args(${SCRIPT} extra)
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  execute_process(
    COMMAND ${GATEFALL} --headless --data-dir ${WORK}/${run} --seed 1234 --fixed-dt 0.02 --script ${SCRIPT}
            --report ${WORK}/${run}.jsonl ${extra}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc}\n${err}")
  endif()
endforeach()
file(READ ${WORK}/a.jsonl a)
file(READ ${WORK}/b.jsonl b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two runs with the same seed differ:\n--- a\n${a}\n--- b\n${b}")
endif()
