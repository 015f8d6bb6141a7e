# Run after a test program is linked (cmake -P): writes the CTest file that
# registers one test per GoogleTest suite of the program.
#
#   -D PROGRAM=<test program> -D OUTPUT=<file to write>
#   -D ENVIRONMENT=<"NAME=value" entries joined by "|">
#   -D LONG_SUITES=<suites joined by "|" that a parallel run starts first>
#   -D SUITE_GROUP=<suites a test runs; 1 or less: one test per suite>
#
# A suite passes or fails by the program's exit status alone. (A skip
# pattern on "[  PASSED  ] 0 tests" also matched a suite whose every test
# failed, and CTest counts a skipped test as no failure; a suite whose tests
# all skip themselves passes, its output listing them.)
#
# A suite runs in one process with the filter "<Suite>.*": starting a large
# sanitized test program costs a good part of a second, and one process per
# test spent more time starting programs than running tests. With
# SUITE_GROUP (CI's sanitized run), up to that many suites that follow one
# another in the listing run in one process, as "<Suite>+<Suite>+...": the
# starts were still half of CI's test time at one process a suite.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${listing_errors}")
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "|" ";" long_suites "${LONG_SUITES}")
string(REPLACE "\n" ";" lines "${listing}")
if(NOT SUITE_GROUP OR SUITE_GROUP LESS 1)
  set(SUITE_GROUP 1)
endif()
set(script "")
set(group "")
set(group_filter "")
set(group_size 0)

# Registers the suites gathered so far as one test.
macro(add_suite_group)
  if(group_size GREATER 0)
    string(APPEND script
      "add_test([==[${group}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${group_filter}]==])\n"
      "set_tests_properties([==[${group}]==] PROPERTIES\n"
      "  ENVIRONMENT \"${environment}\"\n"
      "  COST ${group_size})\n")
    set(group "")
    set(group_filter "")
    set(group_size 0)
  endif()
endmacro()

foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a point, before any
  # comment GoogleTest adds for typed suites ("Suite.  # TypeParam = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    if(suite IN_LIST long_suites)
      # A long suite runs as four shards (GoogleTest's own sharding), named
      # "<suite>/0" to "<suite>/3": a parallel run spreads it over the cores,
      # and a shard that still runs long under the sanitizers has 15 minutes.
      foreach(shard RANGE 3)
        set(shard_environment "GTEST_TOTAL_SHARDS=4;GTEST_SHARD_INDEX=${shard}")
        if(environment)
          set(shard_environment "${environment};${shard_environment}")
        endif()
        string(APPEND script
          "add_test([==[${suite}/${shard}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${suite}/${shard}]==] PROPERTIES\n"
          "  ENVIRONMENT \"${shard_environment}\"\n"
          "  COST 1000 TIMEOUT 900)\n")
      endforeach()
      continue()
    endif()
    if(group_size GREATER 0)
      string(APPEND group "+")
      string(APPEND group_filter ":")
    endif()
    string(APPEND group "${suite}")
    string(APPEND group_filter "${suite}.*")
    math(EXPR group_size "${group_size} + 1")
    if(group_size GREATER_EQUAL SUITE_GROUP)
      add_suite_group()
    endif()
  endif()
endforeach()
add_suite_group()
file(WRITE "${OUTPUT}" "${script}")
