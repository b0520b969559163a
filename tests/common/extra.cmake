# error_handler_test.cpp fails chosen allocations of the library and counts
# the blocks it holds: every malloc, calloc and free reference linked
# statically into this executable goes through the wrappers it defines.
target_link_options(test_common PRIVATE -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=free)

# A host in C, linked to the shared object, that recovers from fatal
# conditions through the error handler.
add_executable(test_host_recovery ${CMAKE_CURRENT_SOURCE_DIR}/common/host_recovery.c)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/common/host_recovery.c PROPERTIES LANGUAGE C)
target_compile_options(test_host_recovery PRIVATE -std=c11 -Wall -Wextra -Werror -pedantic)
target_compile_definitions(test_host_recovery PRIVATE _POSIX_C_SOURCE=200809L)
target_link_libraries(test_host_recovery PRIVATE nuvmath PkgConfig::GSL m)
add_test(NAME host_recovers_through_error_handler COMMAND test_host_recovery)
set_tests_properties(host_recovers_through_error_handler PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1")

# An interpreter as host: Python's ctypes loads the shared object with dlopen
# and turns the library's fatal conditions into Python exceptions. Plain
# builds only (a sanitized library needs its runtime loaded first).
if(NOT NUVMATH_SAN_FLAGS AND EXISTS /usr/bin/python3)
  add_test(NAME interpreter_recovers_through_error_handler
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/common/interpreter_host.py $<TARGET_FILE:nuvmath>)
endif()
