// The kernels on the AVX-512 path.
#define NUVMATH_PATH_CONFIG "arch/config_avx512.h"
#include "kernels/instantiate.h"
