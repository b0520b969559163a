// The generator's block operations on the AVX2 path.
#define NUVMATH_PATH_CONFIG "arch/config_avx2.h"
#include "random/mt19937_instantiate.h"
