# A lone --levels N --seeds S names one run, played in this process: it must play level N on
# seed S exactly as --level N --seed S does, not the first level on some other seed.
file(REMOVE_RECURSE ${WORK})
set(lines "")
foreach(form "--levels|2|--seeds|5" "--level|2|--seed|5")
  string(REPLACE "|" ";" args "${form}")
  string(MAKE_C_IDENTIFIER "${form}" dir)
  execute_process(
    COMMAND ${GATEFALL} --autoplay --headless ${args} --fixed-dt 0.05 --data-dir ${WORK}/${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}" line)
  string(JSON level ERROR_VARIABLE bad GET "${line}" level)
  string(JSON seed ERROR_VARIABLE bad GET "${line}" seed)
  if(bad OR NOT level EQUAL 2 OR NOT seed EQUAL 5)
    message(FATAL_ERROR "${form}: expected level 2 on seed 5 (exit ${rc}): ${line}\n${err}")
  endif()
  # The timings differ from run to run; everything the play decided must not.
  foreach(field realSeconds roundRealSeconds realTimeRatio roundRatio frameRatio)
    string(JSON line REMOVE "${line}" ${field})
  endforeach()
  list(APPEND lines "${line}")
endforeach()
list(GET lines 0 lone)
list(GET lines 1 plain)
if(NOT lone STREQUAL plain)
  message(FATAL_ERROR "--levels 2 --seeds 5 played otherwise than --level 2 --seed 5:\n${lone}\n${plain}")
endif()
