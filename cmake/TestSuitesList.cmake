# Included by ctest from the file kaxolin_test_suites writes, with KAXOLIN_SUITES_EXECUTABLE, _PREFIX,
# _OUTPUT and _PROPERTIES set: lists the executable's suites and writes _OUTPUT, one add_test() and
# its properties a suite. A listing that fails or hangs writes one test, <prefix>.NOT_LISTED, that
# runs the listing again and so fails with its output; the next ctest run lists again.
execute_process(COMMAND "${KAXOLIN_SUITES_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
set(script "")
if(NOT status EQUAL 0)
  string(APPEND script "add_test([==[${KAXOLIN_SUITES_PREFIX}.NOT_LISTED]==] [==[${KAXOLIN_SUITES_EXECUTABLE}]==] --gtest_list_tests)\n")
  file(WRITE "${KAXOLIN_SUITES_OUTPUT}" "${script}")
  return()
endif()
set(properties "")
foreach(value IN LISTS KAXOLIN_SUITES_PROPERTIES)
  string(APPEND properties " [==[${value}]==]")
endforeach()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin and ends its name with "." (a typed suite adds a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(name "${KAXOLIN_SUITES_PREFIX}.${CMAKE_MATCH_1}")
    string(APPEND script "add_test([==[${name}]==] [==[${KAXOLIN_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${CMAKE_MATCH_1}.*]==])\n")
    if(properties)
      string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
    endif()
  endif()
endforeach()
file(WRITE "${KAXOLIN_SUITES_OUTPUT}" "${script}")
