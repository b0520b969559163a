target_compile_definitions(test_demo PRIVATE NUVMATH_DEMO_PATH="$<TARGET_FILE:nuvmath-demo>"
  NUVMATH_MONTECARLO_PATH="$<TARGET_FILE:nuvmath-montecarlo>")
add_dependencies(test_demo nuvmath-demo nuvmath-montecarlo)
