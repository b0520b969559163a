// The generator's block operations on the SSE2 path, which every x86-64
// processor runs.
#define NUVMATH_PATH_CONFIG "arch/config_sse2.h"
#include "random/mt19937_instantiate.h"
