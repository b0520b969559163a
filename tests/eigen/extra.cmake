# alloc_failure_test.cpp makes chosen malloc calls of the library fail: every
# malloc reference linked statically into this executable goes through
# __wrap_malloc, which forwards to the C library's unless a failure is armed.
target_link_options(test_eigen PRIVATE -Wl,--wrap=malloc)
