// The kernels on the SSE2 path, which every x86-64 processor runs.
#define NUVMATH_PATH_CONFIG "arch/config_sse2.h"
#include "kernels/instantiate.h"
