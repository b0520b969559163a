"""Builds nuvmath's extension module and the library it carries.

The extension module nuvmath._core links libnuvmath.so, GSL and libm itself
and finds the library beside it through its run path ($ORIGIN), so the
installed package imports with nothing preloaded and no LD_LIBRARY_PATH.
The library is the one the repository's CMake builds (the same sources,
flags and dispatched kernels a C host gets, so the same bits); it is copied
into the package next to the extension module.

Environment:
  NUVMATH_LIBRARY_BUILD  an existing CMake build directory of this tree whose
                         lib/libnuvmath.so is used instead of building one
                         (the test command passes its gcc build)
  NUVMATH_JOBS           parallelism of the library build (default 4)
"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
LIBRARY = "libnuvmath.so"


def library_dir():
    """The directory holding the libnuvmath.so to carry, built if needed."""
    prebuilt = os.environ.get("NUVMATH_LIBRARY_BUILD")
    if prebuilt:
        lib = Path(prebuilt).resolve() / "lib"
        if not (lib / LIBRARY).is_file():
            sys.exit(f"NUVMATH_LIBRARY_BUILD={prebuilt}: no lib/{LIBRARY} there")
        return lib
    if not (ROOT / "CMakeLists.txt").is_file():
        sys.exit("nuvmath's Python package builds from the repository tree: "
                 f"{ROOT}/CMakeLists.txt is missing")
    build = HERE / "build" / "library"
    jobs = os.environ.get("NUVMATH_JOBS", "4")
    subprocess.check_call(["cmake", "-S", str(ROOT), "-B", str(build),
                           "-DNUVMATH_TESTS=OFF", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                          stdout=subprocess.DEVNULL)
    subprocess.check_call(["cmake", "--build", str(build), "--target", "nuvmath", "-j", jobs],
                          stdout=subprocess.DEVNULL)
    return build / "lib"


class BuildWithLibrary(build_ext):
    """build_ext that first provides libnuvmath.so and puts it in the package."""

    def run(self):
        lib = library_dir()
        for ext in self.extensions:
            ext.library_dirs.append(str(lib))
        targets = [Path(self.build_lib) / "nuvmath"]
        if self.inplace:
            targets.append(HERE / "nuvmath")
        for t in targets:
            t.mkdir(parents=True, exist_ok=True)
            shutil.copy2(lib / LIBRARY, t / LIBRARY)
        super().run()


# The extension's translation units compile in parallel (NUVMATH_JOBS, default 4).
ParallelCompile("NUVMATH_JOBS", default=4).install()

sources = sorted(str(p.relative_to(HERE)) for p in (HERE / "src").glob("*.cpp"))

core = Pybind11Extension(
    "nuvmath._core",
    sources,
    include_dirs=[str(ROOT / "include"), str(HERE / "src")],
    # Rebuilt when a header changes, not only a source.
    depends=sorted(str(p.relative_to(HERE)) for p in (HERE / "src").glob("*.h"))
    + [str(ROOT / "include" / h) for h in ("nuvmath.h", "nuvmath_ext.h")],
    cxx_std=20,
    # The wrappers' own loops must not contract or reassociate either.
    extra_compile_args=["-ffp-contract=off", "-fno-fast-math", "-Wall", "-Wextra"],
    # The library leaves GSL and libm for its host: the extension module is
    # that host, so it records all of them (also those it calls no function
    # of itself, hence --no-as-needed), and $ORIGIN finds the library.
    extra_link_args=["-Wl,--no-as-needed", "-lnuvmath", "-lgsl", "-lgslcblas", "-lm",
                     "-Wl,-rpath,$ORIGIN", "-Wl,--enable-new-dtags"],
)

setup(ext_modules=[core], cmdclass={"build_ext": BuildWithLibrary})
