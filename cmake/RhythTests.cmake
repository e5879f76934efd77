# rhyth_add_test_executable(<name> LABEL <label> SOURCES ... LIBRARIES ... [EXTRA_LABELS ...]
#                           [PER_TEST])
# One GoogleTest executable per piece, its tests discovered by CTest and labelled by piece.
function(rhyth_add_test_executable name)
  cmake_parse_arguments(ARG "PER_TEST" "LABEL" "SOURCES;LIBRARIES;EXTRA_LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  set(per_test "")
  if(ARG_PER_TEST)
    set(per_test PER_TEST)
  endif()
  rhyth_discover_tests(${name} LABELS ${ARG_LABEL} ${ARG_EXTRA_LABELS} ${per_test})
endfunction()

set(RHYTH_LIST_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/RhythListTests.cmake")

# rhyth_discover_tests(<target> LABELS ... [PER_TEST] [PREFIX <text>] [TIMEOUT <s>])
# Registers the GoogleTest tests of <target> with CTest: one entry per test suite, or one per
# test with PER_TEST (executables whose tests each take seconds: those that start a browser or
# the command line, or read the shared recordings), so that no entry runs long on a loaded
# machine. The tests are listed when CTest runs and the executable
# is newer than the list (cmake/RhythListTests.cmake). Entries run from the current source folder.
function(rhyth_discover_tests target)
  cmake_parse_arguments(ARG "PER_TEST" "PREFIX;TIMEOUT" "LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    # Far above what any entry takes on a quiet machine: the margin is for a loaded one.
    set(ARG_TIMEOUT 240)
  endif()
  set(per_test OFF)
  if(ARG_PER_TEST)
    set(per_test ON)
  endif()
  list(JOIN ARG_LABELS "|" labels)
  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include}" CONTENT
"set(executable [==[$<TARGET_FILE:${target}>]==])
if(NOT EXISTS \"\${executable}\")
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
elseif(\"\${executable}\" IS_NEWER_THAN [==[${entries}]==] OR
       [==[${include}]==] IS_NEWER_THAN [==[${entries}]==])
  set(EXECUTABLE \"\${executable}\")
  set(OUTPUT [==[${entries}]==])
  set(PER_TEST ${per_test})
  set(PREFIX [==[${ARG_PREFIX}]==])
  set(LABELS [==[${labels}]==])
  set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_SOURCE_DIR}]==])
  set(TIMEOUT ${ARG_TIMEOUT})
  include([==[${RHYTH_LIST_TESTS_SCRIPT}]==])
endif()
if(EXISTS [==[${entries}]==])
  include([==[${entries}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# rhyth_build_tests_lightly(): every target defined under a tests/ folder compiles at -O0 and
# without the undefined-behaviour checks. Sanitized test code spends its run time in the
# libraries it calls, which stay at -O1 with both sanitizers; its own translation units, mostly
# test macros, build in about half the time without optimisation, and in a third less again
# without the checks, which guard every pointer and arithmetic step of the macros' expansions.
# Address checks stay on in test code: a test that misuses memory still fails.
function(rhyth_build_tests_lightly)
  rhyth_collect_test_folders("${CMAKE_SOURCE_DIR}" folders)
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
        target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined,float-cast-overflow)
      endif()
    endforeach()
  endforeach()
endfunction()

# The folders named tests, and every folder below one.
function(rhyth_collect_test_folders folder out)
  set(found "")
  get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${child}")
    if(relative MATCHES "(^|/)tests(/|$)")
      list(APPEND found "${child}")
    endif()
    rhyth_collect_test_folders("${child}" below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
