# Registers a GoogleTest program with CTest, one test per suite (see
# ListTestSuites.cmake): the suites are listed each time the program is
# linked, and CTest reads the list when it runs.
#
#   tallador_test_suites(TARGET ENVIRONMENT "NAME=value" ...)
#
# Suites named in TALLADOR_LONG_SUITES (tests/CMakeLists.txt) get a high
# cost, so that a parallel run starts them first instead of ending on them;
# with TALLADOR_SUITE_GROUP above 1, the other suites run that many to a
# test.
function(tallador_test_suites target)
  cmake_parse_arguments(T "" "" "ENVIRONMENT" ${ARGN})
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  list(JOIN T_ENVIRONMENT "|" environment)
  list(JOIN TALLADOR_LONG_SUITES "|" long_suites)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D PROGRAM=$<TARGET_FILE:${target}>
      -D OUTPUT=${listed}
      -D "ENVIRONMENT=${environment}"
      -D "LONG_SUITES=${long_suites}"
      -D "SUITE_GROUP=${TALLADOR_SUITE_GROUP}"
      -P ${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake
    BYPRODUCTS ${listed}
    VERBATIM)
  # Until the program is built, one failing test says so.
  file(WRITE "${include_file}"
    "if(EXISTS [==[${listed}]==])\n"
    "  include([==[${listed}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
