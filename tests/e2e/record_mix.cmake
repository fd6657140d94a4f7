# Records a windowed run of the game through OpenAL Soft's wave writer and checks the mix's
# sample peak and integrated loudness with audio_levels (libebur128).
#   -DGATEFALL=... -DLEVELS=... -DWORK=dir -DSECONDS=n -DARGS="--scene|dev/arena"
#   -DPEAK="lo|hi" (dBFS) -DLUFS="lo|hi"
# The window renders offscreen, so no display is needed; the frames run in real time, as the
# wave writer does, so the sounds fall where a player would hear them.
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" PEAK "${PEAK}")
string(REPLACE "|" ";" LUFS "${LUFS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(wav ${WORK}/mix.wav)
file(WRITE ${WORK}/alsoft.conf "[general]\ndrivers=wave\n[wave]\nfile=${wav}\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${WORK}/alsoft.conf ALSOFT_DRIVERS=wave
          SDL_VIDEODRIVER=offscreen
          ${GATEFALL} --data-dir ${WORK}/data --seconds ${SECONDS} ${ARGS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gatefall exited with ${rc}\n${out}\n${err}")
endif()
file(READ ${WORK}/data/gatefall.log log)
if(log MATCHES "audio: [^\n]*without sound")
  message(FATAL_ERROR "the game opened no sound device:\n${log}")
endif()
if(log MATCHES "\\[error\\]")
  message(FATAL_ERROR "the run logged errors:\n${log}")
endif()
list(GET PEAK 0 peak_lo)
list(GET PEAK 1 peak_hi)
list(GET LUFS 0 lufs_lo)
list(GET LUFS 1 lufs_hi)
execute_process(
  COMMAND ${LEVELS} --peak ${peak_lo} ${peak_hi} --lufs ${lufs_lo} ${lufs_hi} ${wav}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded mix misses its levels:\n${err}")
endif()
