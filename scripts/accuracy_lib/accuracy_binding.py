"""The built libnuvmath.so and GSL through ctypes.

Our functions are typed from their declarations in the public headers, as
scripts/header-api reads them; GSL's from the short table below. The library
leaves libm and GSL to its host, so both are loaded globally first.
"""

import ctypes
import ctypes.util
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADERS = [os.path.join(ROOT, "include", h) for h in ("nuvmath.h", "nuvmath_ext.h")]

D, L, I, U = ctypes.c_double, ctypes.c_long, ctypes.c_int, ctypes.c_uint
PD = ctypes.POINTER(D)
PPD = ctypes.POINTER(PD)
F1 = ctypes.CFUNCTYPE(D, D)
F3 = ctypes.CFUNCTYPE(D, D, D, D)

CTYPE = {
    "void": None,
    "double": D, "long": L, "int": I, "unsigned long": ctypes.c_ulong, "unsigned int": U,
    "double *": PD, "double **": PPD, "double ***": ctypes.POINTER(PPD),
    "int *": ctypes.POINTER(I),
    "double (*)(double)": F1,
    "double (*)(double, double, double)": F3,
}

GSL_SIGS = {
    "gsl_sf_gamma_inc_P": (D, [D, D]), "gsl_sf_gamma_inc_Q": (D, [D, D]),
    "gsl_sf_gamma_inc": (D, [D, D]), "gsl_sf_beta_inc": (D, [D, D, D]),
    "gsl_sf_beta": (D, [D, D]), "gsl_sf_bessel_I0": (D, [D]),
    "gsl_sf_bessel_I1": (D, [D]), "gsl_sf_bessel_In": (D, [I, D]),
    "gsl_sf_bessel_Inu": (D, [D, D]), "gsl_sf_lngamma": (D, [D]),
    "gsl_sf_lnfact": (D, [U]), "gsl_sf_lnchoose": (D, [U, U]),
    "gsl_sf_hermite_prob": (D, [I, D]),
    "gsl_ran_bernoulli_pdf": (D, [U, D]),
    "gsl_ran_binomial_pdf": (D, [U, D, U]), "gsl_cdf_binomial_P": (D, [U, D, U]),
    "gsl_ran_geometric_pdf": (D, [U, D]), "gsl_cdf_geometric_P": (D, [U, D]),
    "gsl_ran_pascal_pdf": (D, [U, D, U]), "gsl_cdf_pascal_P": (D, [U, D, U]),
    "gsl_ran_poisson_pdf": (D, [U, D]), "gsl_cdf_poisson_P": (D, [U, D]),
    "gsl_ran_flat_pdf": (D, [D, D, D]), "gsl_cdf_flat_P": (D, [D, D, D]),
    "gsl_cdf_flat_Pinv": (D, [D, D, D]),
    "gsl_ran_exponential_pdf": (D, [D, D]), "gsl_cdf_exponential_P": (D, [D, D]),
    "gsl_cdf_exponential_Pinv": (D, [D, D]),
    "gsl_ran_gamma_pdf": (D, [D, D, D]), "gsl_cdf_gamma_P": (D, [D, D, D]),
    "gsl_cdf_gamma_Pinv": (D, [D, D, D]),
    "gsl_ran_gaussian_pdf": (D, [D, D]), "gsl_cdf_gaussian_P": (D, [D, D]),
    "gsl_cdf_gaussian_Pinv": (D, [D, D]),
    "gsl_ran_lognormal_pdf": (D, [D, D, D]), "gsl_cdf_lognormal_P": (D, [D, D, D]),
    "gsl_cdf_lognormal_Pinv": (D, [D, D, D]),
    "gsl_ran_chisq_pdf": (D, [D, D]), "gsl_cdf_chisq_P": (D, [D, D]),
    "gsl_cdf_chisq_Pinv": (D, [D, D]),
    "gsl_ran_tdist_pdf": (D, [D, D]), "gsl_cdf_tdist_P": (D, [D, D]),
    "gsl_cdf_tdist_Pinv": (D, [D, D]),
    # The upper tails and their inverses, and the beta distribution (the
    # accurate forms' report).
    "gsl_cdf_gamma_Q": (D, [D, D, D]), "gsl_cdf_gamma_Qinv": (D, [D, D, D]),
    "gsl_cdf_beta_P": (D, [D, D, D]), "gsl_cdf_beta_Q": (D, [D, D, D]),
    "gsl_cdf_beta_Pinv": (D, [D, D, D]), "gsl_cdf_beta_Qinv": (D, [D, D, D]),
    "gsl_cdf_binomial_Q": (D, [U, D, U]), "gsl_cdf_geometric_Q": (D, [U, D]),
    "gsl_cdf_pascal_Q": (D, [U, D, U]), "gsl_cdf_poisson_Q": (D, [U, D]),
    "gsl_cdf_flat_Q": (D, [D, D, D]), "gsl_cdf_flat_Qinv": (D, [D, D, D]),
    "gsl_cdf_exponential_Q": (D, [D, D]), "gsl_cdf_exponential_Qinv": (D, [D, D]),
    "gsl_cdf_gaussian_Q": (D, [D, D]), "gsl_cdf_gaussian_Qinv": (D, [D, D]),
    "gsl_cdf_lognormal_Q": (D, [D, D, D]), "gsl_cdf_lognormal_Qinv": (D, [D, D, D]),
    "gsl_cdf_chisq_Q": (D, [D, D]), "gsl_cdf_chisq_Qinv": (D, [D, D]),
    "gsl_cdf_tdist_Q": (D, [D, D]), "gsl_cdf_tdist_Qinv": (D, [D, D]),
}


def header_signatures(headers):
    """name -> (return type, [argument types]) of every declared function."""
    present = [h for h in headers if os.path.exists(h)]
    text = subprocess.run(["bash", os.path.join(ROOT, "scripts", "header-api"), "--signatures"]
                          + present, check=True, capture_output=True, text=True).stdout
    sigs = {}
    for line in text.splitlines():
        name, ret, args = line.split("\t")
        sigs[name] = (ret, args.split(";") if args else [])
    return sigs


class Library:
    """Our shared object, libc and GSL, loaded once per process."""

    def __init__(self, libpath, headers=HEADERS):
        self.libc = ctypes.CDLL(None)
        self.libc.fflush.argtypes = [ctypes.c_void_p]
        for name, fallback in (("m", "libm.so.6"), ("gslcblas", "libgslcblas.so.0"),
                               ("gsl", "libgsl.so.27")):
            lib = ctypes.CDLL(ctypes.util.find_library(name) or fallback, mode=ctypes.RTLD_GLOBAL)
            if name == "gsl":
                self.gsl = lib
        self.gsl.gsl_set_error_handler_off.restype = ctypes.c_void_p
        self.gsl.gsl_set_error_handler_off()
        self.so = ctypes.CDLL(os.path.abspath(libpath), mode=ctypes.RTLD_GLOBAL)
        self.sigs = header_signatures(headers)
        self._typed = {}
        self._gsl_typed = {}

    def has(self, name):
        return name in self.sigs and hasattr(self.so, name)

    def __getattr__(self, name):
        """Our exported function `name`, typed from its declaration."""
        if name.startswith("_") or name not in self.sigs:
            raise AttributeError("%s is not declared in the headers" % name)
        if name not in self._typed:
            ret, args = self.sigs[name]
            f = getattr(self.so, name)
            f.restype = CTYPE[ret]
            f.argtypes = [CTYPE[t] for t in args]
            self._typed[name] = f
        return self._typed[name]

    def gsl_fn(self, name):
        if name not in self._gsl_typed:
            f = getattr(self.gsl, name)
            f.restype, f.argtypes = GSL_SIGS[name]
            self._gsl_typed[name] = f
        return self._gsl_typed[name]

    def gsl_version(self):
        return ctypes.c_char_p.in_dll(self.gsl, "gsl_version").value.decode()

    # Row-pointer matrices made by the library itself.
    def matrix(self, rows):
        m = self.MatAlloc(len(rows), len(rows[0]))
        for i, row in enumerate(rows):
            for j, v in enumerate(row):
                m[i][j] = v
        return m

    def empty(self, r, c):
        return self.MatAlloc(r, c)

    @staticmethod
    def values(m, r, c):
        return [m[i][j] for i in range(r) for j in range(c)]

    def free(self, m):
        self.MatDestroy(ctypes.byref(m))
