// Integrands for the integration tests that record every call: the abscissa,
// and whether the two parameters arrived unchanged.
#ifndef NUVMATH_TEST_INTEGRAND_H
#define NUVMATH_TEST_INTEGRAND_H

#include <functional>
#include <vector>

namespace nmtest {

struct Recorder {
    std::function<double(double)> g;  // the integrand proper, of x alone
    double p1 = 0, p2 = 0;            // the parameters every call should get
    std::vector<double> xs;           // abscissae, in call order
    bool params_ok = true;
};

// The recorder that the plain function pointers below report to.
extern Recorder *active;

// A parametric integrand f(x, p1, p2) = g(x) and a plain one f(x) = g(x).
double parametric(double x, double p1, double p2);
double plain(double x);

// Installs a recorder for its lifetime.
class Recording {
public:
    Recording(std::function<double(double)> g, double p1 = 0, double p2 = 0)
    {
        rec_.g = std::move(g);
        rec_.p1 = p1;
        rec_.p2 = p2;
        active = &rec_;
    }
    ~Recording() { active = nullptr; }
    const std::vector<double> &xs() const { return rec_.xs; }
    size_t calls() const { return rec_.xs.size(); }
    bool params_ok() const { return rec_.params_ok; }
    void clear() { rec_.xs.clear(); }

private:
    Recorder rec_;
};

}  // namespace nmtest

#endif
