# The regression tests replay fuzz findings through the fuzz target's own
# invariant checks.
target_sources(test_robustness PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/invariants.cpp)
target_include_directories(test_robustness PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
# In a coverage build the sweep's children write out their counters before
# they _exit.
if(NUVMATH_COVERAGE)
  target_compile_definitions(test_robustness PRIVATE NUVMATH_TEST_COVERAGE)
endif()
# The sweeps once more with an error handler installed in their children:
# no call may then end the process, and every fatal condition must reach the
# handler with one of its routine's messages.
gtest_discover_tests(test_robustness DISCOVERY_TIMEOUT 60 TEST_PREFIX "with_handler:" TEST_FILTER "*Sweep*"
  PROPERTIES ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1;NMTEST_SWEEP_HANDLER=1")
