# cmake -DSWF=path -P require_swf.cmake: stops the Windows build when the host-built
# script library movie is missing.
if(NOT EXISTS "${SWF}")
  message(FATAL_ERROR "script library movie ${SWF} is missing: build the host build "
                      "(target nlx_scriptlib) first, or point NLX_SCRIPTLIB_SWF_DIR at its folder")
endif()
