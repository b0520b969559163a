# The generator's state at load can only be seen in a process that has drawn
# nothing yet: a small host program, linked against the shared object, checks
# the unseeded start, once for each kind of first draw.
add_executable(test_random_unseeded ${CMAKE_CURRENT_SOURCE_DIR}/random/fresh/unseeded_start.cpp)
target_link_libraries(test_random_unseeded PRIVATE nuvmath PkgConfig::GSL m)
target_compile_options(test_random_unseeded PRIVATE ${NUVMATH_FP_FLAGS})
foreach(first int32 real2 res53 normal shuffle)
  add_test(NAME random_unseeded_start_${first} COMMAND test_random_unseeded ${first})
  set_tests_properties(random_unseeded_start_${first} PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1")
endforeach()
