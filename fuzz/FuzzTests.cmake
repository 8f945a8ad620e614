# CTest entries of the fuzz targets, included by the tests' CMakeLists.txt:
# fuzz_build builds fuzz/ with clang in <build>/fuzz (the normal build is
# not touched) and writes the seed corpora; then every fuzz_<target> runs
# for DVN_FUZZ_SECONDS and fails on any crash, leak, sanitizer report,
# time-out (10 s for one input) or out-of-memory (2048 MB).
option(DVN_FUZZ_TESTS "Build and run the fuzz targets as tests (needs clang)" ON)
set(DVN_FUZZ_SECONDS 30 CACHE STRING "Seconds that each fuzz target runs as a test")

if(DVN_FUZZ_TESTS)
  set(_dvn_fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
  set(_dvn_fuzz_run ${PROJECT_SOURCE_DIR}/fuzz/run)
  add_test(NAME fuzz_build COMMAND ${_dvn_fuzz_run} build ${_dvn_fuzz_dir})
  set_tests_properties(fuzz_build PROPERTIES
    FIXTURES_SETUP dvn_fuzz TIMEOUT 1800 PROCESSORS 4 LABELS fuzz)

  file(GLOB _dvn_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  list(REMOVE_ITEM _dvn_fuzz_sources ${PROJECT_SOURCE_DIR}/fuzz/fuzz_support.cpp)
  math(EXPR _dvn_fuzz_timeout "${DVN_FUZZ_SECONDS} + 120")
  # The targets run with the build folder named as fuzz/README.md names it,
  # relative to the folder the command is given in.
  foreach(_src ${_dvn_fuzz_sources})
    get_filename_component(_name ${_src} NAME_WE)
    string(REGEX REPLACE "^fuzz_" "" _target ${_name})
    add_test(NAME ${_name}
             COMMAND ${_dvn_fuzz_run} run fuzz ${_target} ${DVN_FUZZ_SECONDS}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${_name} PROPERTIES
      FIXTURES_REQUIRED dvn_fuzz TIMEOUT ${_dvn_fuzz_timeout} LABELS fuzz)
  endforeach()
endif()
