// GSL errors raised inside the library's own GSL calls, when a host has
// asked for them (nuvmath_route_gsl_errors, nuvmath_ext.h).
//
// GSL keeps one error handler for the whole process. The library leaves it
// alone until a host turns routing on; it then installs a forwarder once,
// which keeps the handler it replaced. A GSL error reaches the forwarder on
// the thread that raised it: if that thread is inside a GslScope (one of the
// library's routines, between its GSL calls) and routing is on, the error
// is kept for that scope and GSL returns its error status to the library;
// otherwise it goes on to the handler the host had (GSL's default, which
// prints and aborts, when that was none).
//
// A routine opens a GslScope around its GSL calls and asks failed() after
// each call whose error it must not run past. failed() reports a kept error
// once, through the library's error handler (nuvmath_error_gsl; without a
// handler the message on standard error and exit(1)), and also answers true
// when a routine called inside the scope has already reported one: the
// caller then returns as after any handled error.
#ifndef NUVMATH_COMMON_GSL_ROUTE_H
#define NUVMATH_COMMON_GSL_ROUTE_H

namespace nuvmath {

class GslScope {
public:
    GslScope();
    ~GslScope();
    GslScope(const GslScope &) = delete;
    GslScope &operator=(const GslScope &) = delete;

    // Whether the library's GSL calls since the scope opened met an error
    // routed to the library; a kept one is reported now, naming ROUTINE.
    bool failed(const char *routine);

private:
    unsigned reported_at_open_;
};

}  // namespace nuvmath

#endif
