// The kernels on the AVX2 path.
#define NUVMATH_PATH_CONFIG "arch/config_avx2.h"
#include "kernels/instantiate.h"
