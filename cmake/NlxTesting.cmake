# Fuzz builds (-DNLX_FUZZ=ON, clang): every library and program of the build is compiled
# with libFuzzer's coverage counters and the sanitizers, so the fuzzers see the code under
# test and not only their own harness.
option(NLX_FUZZ "Build libFuzzer targets" OFF)
if(NLX_FUZZ AND NOT NLX_WIN32)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Helpers every component uses to declare its tests.
#
# nlx_unit_test(NAME SOURCES a.cpp ... LIBS lib ...)
#   A native GoogleTest program for portable code; each case is its own ctest entry.
#   Built in the host and sanitizer builds, labelled "unit".
# nlx_wine_test(NAME [SCREEN] SOURCES a.cpp ... LIBS lib ...)
#   A Windows GoogleTest program run under Wine as one ctest entry, because each Wine
#   process costs a few hundred milliseconds. Built in the win32 build, labelled "wine".
#   SCREEN: the program reads the screen or shows windows over it, so it never runs
#   beside another SCREEN program.
# nlx_projector_tests_take_turns()
#   Called at the end of a folder of end-to-end tests that start projectors: every test of
#   the folder takes the screen in turn. A projector's windows and boxes cover parts of the
#   one virtual desktop, so a test that reads the screen, clicks into it or times frames
#   would otherwise see another test's window.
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
  cmake_parse_arguments(T "SCREEN" "" "SOURCES;LIBS" ${ARGN})
  if(NOT NLX_WIN32)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS wine)
  # Programs that read back what their windows show, or whose windows cover the screen,
  # take turns: another program's window over theirs changes what they read.
  if(T_SCREEN)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK screen)
  endif()
endfunction()

macro(nlx_projector_tests_take_turns)
  get_property(_nlx_folder_tests DIRECTORY PROPERTY TESTS)
  if(_nlx_folder_tests)
    set_tests_properties(${_nlx_folder_tests} PROPERTIES RESOURCE_LOCK screen)
  endif()
endmacro()

# nlx_fuzz_target(NAME SOURCES fuzz.cpp ... LIBS lib ... CORPUS dir)
#   fuzz.cpp defines LLVMFuzzerTestOneInput. Natively this adds a replay test that feeds
#   every file of CORPUS through it (labelled "unit", so the sanitizer build runs it too);
#   with NLX_FUZZ a libFuzzer program NAME_fuzzer is built for `make fuzz`.
function(nlx_fuzz_target name)
  cmake_parse_arguments(T "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NLX_WIN32)
    return()
  endif()
  add_executable(${name}_replay ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${T_LIBS})
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${T_CORPUS})
  set_tests_properties(${name}_corpus PROPERTIES LABELS unit)
  if(NLX_FUZZ)
    add_executable(${name}_fuzzer ${T_SOURCES})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${T_LIBS})
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers
                          NLX_CORPUS ${T_CORPUS})
  endif()
endfunction()
