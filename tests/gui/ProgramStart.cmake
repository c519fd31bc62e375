# Runs one program with no display at all and checks its exit status and output. Qt's xcb platform
# aborts without a display, so a program that started its GUI before reading the options fails.
# -D PROGRAM=<path> -D ARGS=<arguments separated by |> -D STATUS=<expected exit status> -D OUT=<regex on stdout>
#   -D ERR=<regex on stderr> -D LINES=<number of lines expected on stderr, optional>
set(ENV{QT_QPA_PLATFORM} xcb)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 20)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: exit status ${status}, expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out MATCHES "${OUT}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: standard output does not match '${OUT}':\n${out}")
endif()
if(NOT err MATCHES "${ERR}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: standard error does not match '${ERR}':\n${err}")
endif()
if(DEFINED LINES)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines count)
  if(NOT count EQUAL LINES)
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: ${count} lines on standard error, expected ${LINES}:\n${err}")
  endif()
endif()
