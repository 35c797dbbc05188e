# Compiles one movie (or takes a non-movie file as it is), runs it with nlx-run and checks the
# exit status, the trace lines and a part of the messages.
#   cmake -DASC=... -DRUN=... -DSOURCE=x.as -DWORK=dir -DSTATUS=n -DOUTPUT=text -DMESSAGE=text
#         [-DKILL_AFTER=seconds] -P run_outcome.cmake
# With KILL_AFTER the run is killed then: the lines printed before must have reached stdout.
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${SOURCE} NAME_WE)
get_filename_component(extension ${SOURCE} EXT)
set(movie ${SOURCE})
if(extension STREQUAL ".as")
  set(movie ${WORK}/${name}.swf)
  execute_process(COMMAND ${ASC} ${SOURCE} -o ${movie} RESULT_VARIABLE status ERROR_VARIABLE messages)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nlx-asc failed: ${messages}")
  endif()
endif()
if(KILL_AFTER)
  execute_process(COMMAND ${RUN} ${movie} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE messages
                  TIMEOUT ${KILL_AFTER})
  set(STATUS "${status}")  # whatever the kill left; the lines are what count
else()
  execute_process(COMMAND ${RUN} ${movie} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE messages
                  TIMEOUT 60)
endif()
string(REGEX REPLACE "\n$" "" output "${output}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "nlx-run ended with ${status}, expected ${STATUS}: ${messages}")
endif()
if(NOT output STREQUAL OUTPUT)
  message(FATAL_ERROR "trace output differs\n--- expected\n${OUTPUT}\n--- got\n${output}")
endif()
string(FIND "${messages}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "messages lack \"${MESSAGE}\":\n${messages}")
endif()
