# Run by CTest (through the include file that rhyth_discover_tests writes) when a test executable
# is newer than its list of CTest entries: lists the executable's GoogleTest tests and writes one
# entry per test suite, or per test for an executable whose tests are slow or start a browser.
#
# A suite runs in one process: most of a short test's time under the sanitizers is the process
# start, which a suite pays once. A suite's tests then run one after another in one process, as
# they do when a person runs the executable, so no test may lean on running alone. The cases of a
# suite instantiated as `Apart` (INSTANTIATE_TEST_SUITE_P(Apart, ...)), each of which takes
# seconds of work, are entries of their own in any executable: an entry then stays far within its
# time limit on a machine busy with other work, where a suite of them all would not.
#
# Variables: EXECUTABLE, OUTPUT (the CTest file to write), PER_TEST (ON or OFF), PREFIX (put
# before each entry's name), LABELS (a |-separated list), WORKING_DIRECTORY, TIMEOUT (seconds).

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listed
  TIMEOUT 120)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${EXECUTABLE} (${listed}):\n${listing}${listing_errors}")
endif()

# A list in a quoted argument: the property takes each label.
string(REPLACE "|" ";" labels_text "${LABELS}")
set(entries "")
set(suite "")
set(suite_tests 0)

# The suite's tests that may run, as a GoogleTest filter and as CTest entries. A suite is
# skipped when none of its tests passed and GoogleTest's summary lists skipped ones right after:
# one whose tests failed is a failure, whatever it prints.
macro(rhyth_flush_suite)
  if(NOT suite STREQUAL "" AND suite_tests GREATER 0 AND NOT PER_TEST AND NOT suite MATCHES "^Apart/")
    string(APPEND entries
      "add_test([==[${PREFIX}${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${PREFIX}${suite}]==] PROPERTIES LABELS \"${labels_text}\" "
      "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] TIMEOUT ${TIMEOUT} "
      "SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\]]==])\n")
  endif()
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A comment after the name gives a parameter's value or a type.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^Running main\\(\\)" OR line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^DISABLED_" OR suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    math(EXPR suite_tests "${suite_tests} + 1")
    if(PER_TEST OR suite MATCHES "^Apart/")
      set(name "${PREFIX}${suite}.${test}")
      string(APPEND entries
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS \"${labels_text}\" "
        "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] TIMEOUT ${TIMEOUT} "
        "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.$")
    # Taken before the suite before is flushed, whose tests of its name match again.
    set(next_suite "${CMAKE_MATCH_1}")
    rhyth_flush_suite()
    set(suite "${next_suite}")
    set(suite_tests 0)
  endif()
endforeach()
rhyth_flush_suite()

file(WRITE "${OUTPUT}" "${entries}")
