# One library per layer; the layer folders add their sources with
# target_sources from their own sub-folders. A layer is an object library
# that the shared core gathers; SHARED makes it a shared library of its own
# (libtallador_NAME.so), for a layer that several libraries and programs link
# and whose globals must exist once.
#
#   tallador_layer(NAME [SHARED] [DEPS target...])
function(tallador_layer name)
  cmake_parse_arguments(L "SHARED" "" "DEPS" ${ARGN})
  if(L_SHARED)
    add_library(${name} SHARED)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME tallador_${name})
  else()
    add_library(${name} OBJECT)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# One GoogleTest binary per layer, registered with CTest.
#
#   tallador_layer_tests(NAME LINK target...)
function(tallador_layer_tests name)
  cmake_parse_arguments(L "" "" "LINK" ${ARGN})
  add_executable(${name}_tests)
  target_link_libraries(${name}_tests PRIVATE ${L_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR})
  tallador_test_pch(${name}_tests)
  add_dependencies(all_tests ${name}_tests)
  target_compile_definitions(${name}_tests PRIVATE TALLADOR_TESTS_FOLDER="${PROJECT_SOURCE_DIR}/tests")
  tallador_test_suites(${name}_tests ENVIRONMENT
    "TZ=Europe/Berlin"
    "LC_ALL=C.UTF-8"
    "TALLADOR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests")
endfunction()

# One benchmark binary per layer; built, never run by the tests.
function(tallador_layer_bench name)
  cmake_parse_arguments(L "" "" "LINK" ${ARGN})
  add_executable(${name}_bench)
  target_link_libraries(${name}_bench PRIVATE ${L_LINK} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name}_bench PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# With TALLADOR_PCH, the test framework's headers are compiled once a test
# program (CI's cold builds; off by default, as a precompiled header keeps
# ccache from caching the compiles that use it).
function(tallador_test_pch target)
  if(TALLADOR_PCH)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ARGN})
  endif()
endfunction()

# The suites the ThreadSanitizer build compiles besides a layer's threads
# folder (which it compiles whole): into `out`, every test file below
# `folder` named for threads or engines.
function(tallador_thread_test_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${folder}/*Thread*_test.cpp ${folder}/*Engine*_test.cpp)
  list(FILTER sources EXCLUDE REGEX "/threads/")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# CI's sanitized builds compile what only drives or shows the core (the tests,
# fuzz drivers, benchmarks, windows and controls) without optimisation: most
# of a cold run's compile time is spent there, and the test run's time is
# spent in the core, which keeps -O1. Called at the top of those folders.
macro(tallador_unoptimised_in_ci)
  if(CMAKE_BUILD_TYPE STREQUAL "CI")
    add_compile_options(-O0)
  endif()
endmacro()
