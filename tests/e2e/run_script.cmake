# Runs one end-to-end script in a fresh data directory. A script may carry a sibling
# "<name>.args" file with extra command-line options (one per line). With -DREVERSE=ON the
# scenes are built with their top-level nodes in reverse order.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(extra)
if(EXISTS ${dir}/${name}.args)
  file(STRINGS ${dir}/${name}.args extra)
endif()
if(REVERSE)
  list(APPEND extra --reverse-roots)
endif()
execute_process(
  COMMAND ${GATEFALL} --headless --data-dir ${WORK}/data --fixed-dt 0.02 --script ${SCRIPT}
          --report ${WORK}/report.jsonl ${extra}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(READ ${WORK}/report.jsonl report)
  message(FATAL_ERROR "gatefall exited with ${rc}\n--- report\n${report}\n--- stderr\n${err}")
endif()
