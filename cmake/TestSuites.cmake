# kaxolin_test_suites(TARGET PREFIX [PROPERTIES name value ...])
#
# One CTest test per GoogleTest suite of the test executable TARGET, named PREFIX.<suite> and run as
# TARGET --gtest_filter=<suite>.*: every case of a suite in one process. A process per case (what
# gtest_discover_tests gives) pays the executable's start-up for each case (loading some hundred
# shared libraries and, under a sanitizer, its run-time set-up: about a second of processor time),
# which was most of the sanitizer test runs' time; a suite shares one start and still runs beside the
# other suites. The suites are listed when ctest starts, by the executable itself, as
# gtest_discover_tests does in its PRE_TEST mode, and again only when the executable is rebuilt.
# PROPERTIES are set on every suite's test.
set(KAXOLIN_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)

function(kaxolin_test_suites target prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PROPERTIES")
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(properties "")
  foreach(value IN LISTS arg_PROPERTIES)
    string(APPEND properties " [==[${value}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include}" CONTENT
"set(KAXOLIN_SUITES_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(KAXOLIN_SUITES_PREFIX [==[${prefix}]==])
set(KAXOLIN_SUITES_OUTPUT [==[${listed}]==])
set(KAXOLIN_SUITES_PROPERTIES${properties})
if(NOT EXISTS \"\${KAXOLIN_SUITES_EXECUTABLE}\")
  add_test([==[${prefix}.NOT_BUILT]==] \"\${KAXOLIN_SUITES_EXECUTABLE}\")
else()
  set(KAXOLIN_SUITES_FAILED \"\")
  if(EXISTS \"\${KAXOLIN_SUITES_OUTPUT}\")
    file(STRINGS \"\${KAXOLIN_SUITES_OUTPUT}\" KAXOLIN_SUITES_FAILED REGEX NOT_LISTED)
  endif()
  if(NOT EXISTS \"\${KAXOLIN_SUITES_OUTPUT}\" OR KAXOLIN_SUITES_FAILED
     OR \"\${KAXOLIN_SUITES_EXECUTABLE}\" IS_NEWER_THAN \"\${KAXOLIN_SUITES_OUTPUT}\")
    include([==[${KAXOLIN_TEST_SUITES_SCRIPT}]==])
  endif()
  include(\"\${KAXOLIN_SUITES_OUTPUT}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
