target_compile_definitions(test_demo PRIVATE NUVMATH_DEMO_PATH="$<TARGET_FILE:nuvmath-demo>")
add_dependencies(test_demo nuvmath-demo)
