# Each launch option out of range is refused before anything runs: exit code 2 and one line
# saying what is allowed. One case per line: the arguments, '|', then what the line must say.
set(cases
  "--level 0|^gatefall: --level 0: the levels are 1 to [0-9]+\n$"
  "--level -1|^gatefall: --level -1: the levels are 1 to [0-9]+\n$"
  "--level 10|^gatefall: --level 10: the levels are 1 to [0-9]+\n$"
  "--character 9|^gatefall: --character 9: the characters are 0, 1, [0-9, ]+\n$"
  "--character -1|^gatefall: --character -1: the characters are 0, 1, [0-9, ]+\n$"
  "--fixed-dt 1e39|^gatefall: --fixed-dt must be above 0 and at most 1 \\(seconds per frame\\)"
  "--fixed-dt 0|^gatefall: --fixed-dt must be above 0 and at most 1 \\(seconds per frame\\)"
  "--seconds 1e39|^gatefall: --seconds must be from 0 to 1000000 seconds"
  "--levels 1-2|^gatefall: --levels, --seeds, --revives, --cards and --jobs go with --autoplay\n$"
  "--autoplay --levels 3-1|^gatefall: --levels: \"3-1\" is not a number, a range A-B or a list of them"
  "--autoplay --levels 1,99|^gatefall: --levels 99: the levels are 1 to [0-9]+\n$"
  "--autoplay --level 1 --levels 2|^gatefall: --autoplay takes --level or --levels, not both\n$"
  "--autoplay --cards Damage,Nope|^gatefall: --cards: \"Nope\" is no upgrade id \\(GunPowder, "
  "--screenshot ${WORK}/missing/shot.png|^gatefall: --screenshot .*/missing/shot.png: the folder .*/missing does not exist"
)
file(REMOVE_RECURSE ${WORK})
foreach(c ${cases})
  string(FIND "${c}" "|" bar)
  string(SUBSTRING "${c}" 0 ${bar} args)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${c}" ${bar} -1 expected)
  separate_arguments(parts UNIX_COMMAND "${args}")
  execute_process(
    COMMAND ${GATEFALL} --headless --data-dir ${WORK} --frames 1 ${parts}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(SEND_ERROR "${parts}: expected exit code 2, got ${rc}\n${err}")
  elseif(NOT err MATCHES "${expected}")
    message(SEND_ERROR "${parts}: expected one line matching ${expected}, got: ${err}")
  endif()
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT lines EQUAL 1)
    message(SEND_ERROR "${parts}: expected one line, got ${lines}: ${err}")
  endif()
endforeach()
