// The generator's block operations on the AVX-512 path.
#define NUVMATH_PATH_CONFIG "arch/config_avx512.h"
#include "random/mt19937_instantiate.h"
