/* The timed loop of bench/accurate_vs_scipy.py: out[i] = f(p1[i], p2[i], x[i])
 * over arrays, the function reached through a pointer (as a host calls the
 * shared object), timed with the monotonic clock around the whole loop. The
 * argument kinds are those of the accurate forms: (double, double),
 * (double, double, double), (long, double, double) and (long, long, double).
 * Returns the loop's time in nanoseconds. */
#include <time.h>

typedef double (*fn_dd)(double, double);
typedef double (*fn_ddd)(double, double, double);
typedef double (*fn_ldd)(long, double, double);
typedef double (*fn_lld)(long, long, double);

static double now_ns(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

double accurate_loop(int kind, void *f, const void *p1, const void *p2, const double *x, double *out, long n)
{
  const double *d1 = (const double *)p1, *d2 = (const double *)p2;
  const long *l1 = (const long *)p1, *l2 = (const long *)p2;
  double t0 = now_ns();
  switch (kind) {
  case 0: for (long i = 0; i < n; ++i) out[i] = ((fn_dd)f)(d1[i], x[i]); break;
  case 1: for (long i = 0; i < n; ++i) out[i] = ((fn_ddd)f)(d1[i], d2[i], x[i]); break;
  case 2: for (long i = 0; i < n; ++i) out[i] = ((fn_ldd)f)(l1[i], d2[i], x[i]); break;
  case 3: for (long i = 0; i < n; ++i) out[i] = ((fn_lld)f)(l1[i], l2[i], x[i]); break;
  default: return -1.0;
  }
  return now_ns() - t0;
}
