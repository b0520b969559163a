# The regression tests replay fuzz findings through the fuzz target's own
# invariant checks.
target_sources(test_robustness PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/invariants.cpp)
target_include_directories(test_robustness PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
# In a coverage build the sweep's children write out their counters before
# they _exit.
if(NUVMATH_COVERAGE)
  target_compile_definitions(test_robustness PRIVATE NUVMATH_TEST_COVERAGE)
endif()
