# Helpers every component uses to declare its tests.
#
# nlx_unit_test(NAME SOURCES a.cpp ... LIBS lib ...)
#   A native GoogleTest program for portable code; each case is its own ctest entry.
#   Built in the host and sanitizer builds, labelled "unit".
# nlx_wine_test(NAME SOURCES a.cpp ... LIBS lib ...)
#   A Windows GoogleTest program run under Wine as one ctest entry, because each Wine
#   process costs a few hundred milliseconds. Built in the win32 build, labelled "wine".
function(nlx_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NLX_WIN32)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

function(nlx_wine_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT NLX_WIN32)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS wine)
endfunction()
