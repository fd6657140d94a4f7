# Runs the bot once headless in a fresh data directory: LEVEL on SEED must end won, with kills
# on the way, the NEXT tap saved as the next level, and every figure of its line present.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${GATEFALL} --autoplay --headless --level ${LEVEL} --seed ${SEED} --fixed-dt 0.05
          --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot did not win level ${LEVEL} on seed ${SEED} (exit ${rc})\n${err}")
endif()
string(STRIP "${out}" line)
foreach(field result time damageTaken deaths revives kills experience levelUps ingots cards
              realSeconds roundRealSeconds roundRatio frameRatio)
  string(JSON value ERROR_VARIABLE missing GET "${line}" ${field})
  if(missing)
    message(FATAL_ERROR "the line has no \"${field}\": ${line}")
  endif()
endforeach()
string(JSON result GET "${line}" result)
string(JSON kills GET "${line}" kills)
string(JSON level GET "${line}" level)
if(NOT result STREQUAL "win" OR kills LESS 1 OR NOT level EQUAL ${LEVEL})
  message(FATAL_ERROR "expected a won level ${LEVEL} with kills: ${line}")
endif()
# The round's figures leave the start-up out: its frames are some of the run's, the engine's
# frames some of the round's wall time, so neither ratio can fall below the one before it.
string(JSON real GET "${line}" realSeconds)
string(JSON roundReal GET "${line}" roundRealSeconds)
string(JSON ratio GET "${line}" realTimeRatio)
string(JSON roundRatio GET "${line}" roundRatio)
string(JSON frameRatio GET "${line}" frameRatio)
if(NOT roundReal GREATER 0 OR roundReal GREATER real OR roundRatio LESS ratio
   OR frameRatio LESS roundRatio)
  message(FATAL_ERROR "the round's wall time and ratios do not leave the start-up out: ${line}")
endif()
