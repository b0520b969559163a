# The clock and rand hooks of rand_hooks.cpp forward to the C library through
# dlsym(RTLD_NEXT, ...).
target_link_libraries(test_sort PRIVATE ${CMAKE_DL_LIBS})
