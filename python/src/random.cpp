// nuvmath.random, the compiled half: one MT19937 generator object of the
// library (nuvmath_mt19937) inside a Python object, with its single and bulk
// draws, its state in numpy's form, its jumps, and the numpy bit generator
// interface (a "BitGenerator" capsule over a bitgen_t); and the classic
// process-wide stream.
//
// An object's calls do not lock here: the Python layer (nuvmath/random.py)
// holds the object's lock around every call, so calls on one object never
// overlap; bulk draws release the GIL while they fill, under that lock. The
// classic stream is process-wide state: its calls take the package's lock of
// process-wide state (with the GIL released, as that lock requires). Every draw is the library's own routine; the
// bulk forms are the library's fill routines, or, where it has none, a loop
// of its single draws, so the bits are the C host's bits.
#include "common.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// numpy's bit generator interface, as its C API documents it: the state
// pointer and four draws. numpy's Generator copies this struct out of the
// capsule named "BitGenerator" and calls the draws without the GIL, holding
// the bit generator's lock.
struct bitgen_t {
    void *state;
    uint64_t (*next_uint64)(void *st);
    uint32_t (*next_uint32)(void *st);
    double (*next_double)(void *st);
    uint64_t (*next_raw)(void *st);
};

nuvmath_mt19937 *as_mt(void *st) { return static_cast<nuvmath_mt19937 *>(st); }

// The draws numpy's own MT19937 makes from its words: 32 bits are one word,
// 64 bits are two words (the first one high), a double is the 53-bit
// resolution uniform of two words, a raw value is one word.
uint32_t bitgen_next_uint32(void *st) { return static_cast<uint32_t>(nuvmath_mt_int32(as_mt(st))); }

uint64_t bitgen_next_uint64(void *st)
{
    uint64_t hi = nuvmath_mt_int32(as_mt(st));
    uint64_t lo = nuvmath_mt_int32(as_mt(st));
    return hi << 32 | lo;
}

double bitgen_next_double(void *st) { return nuvmath_mt_res53(as_mt(st)); }

uint64_t bitgen_next_raw(void *st) { return nuvmath_mt_int32(as_mt(st)); }

// One generator and its bit generator struct, which points into it: the
// object is never moved once made (it lives behind the Python object's
// holder), so the pointer stays valid for the object's life.
struct Stream {
    nuvmath_mt19937 g;
    bitgen_t bitgen;

    Stream()
    {
        std::memset(&g, 0, sizeof g);
        bitgen = {&g, bitgen_next_uint64, bitgen_next_uint32, bitgen_next_double, bitgen_next_raw};
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
};

using StreamPtr = std::unique_ptr<Stream>;

constexpr int kWords = 624;

// Fills shorter than this keep the GIL: they take a few microseconds, and
// handing the GIL over and taking it back costs more than that as soon as
// another thread wants it (a Dask worker's event loop, for one).
constexpr size_t kReleaseGil = 1 << 14;

// count elements filled without the GIL: into out when the caller gives one
// (a C-contiguous, writeable array of exactly T and count elements, checked
// by the Python layer and again here), else into a new 1-D array.
template <class T, class Fill>
py::array filled(size_t count, Fill fill, py::object out = py::none())
{
    py::array_t<T> a;
    if (out.is_none()) {
        a = py::array_t<T>(static_cast<py::ssize_t>(count));
    } else {
        if (!py::isinstance<py::array_t<T>>(out))
            throw py::type_error("out has the wrong dtype");
        a = out.cast<py::array_t<T>>();
        if (static_cast<size_t>(a.size()) != count || !(a.flags() & py::array::c_style) || !a.writeable())
            throw py::value_error("out must be C-contiguous, writeable and of the requested size");
    }
    T *p = a.mutable_data();
    if (count < kReleaseGil) {
        fill(p, count);
    } else {
        py::gil_scoped_release nogil;
        fill(p, count);
    }
    return std::move(a);
}

// The capsule numpy's Generator asks for. It carries a reference to the
// owning Python object, dropped when the capsule goes, so the struct it
// points into outlives every holder of the capsule; it is made afresh at
// each request and never stored, which keeps the two out of a cycle.
void release_capsule_owner(PyObject *capsule)
{
    Py_XDECREF(static_cast<PyObject *>(PyCapsule_GetContext(capsule)));
}

py::object make_capsule(py::object owner)
{
    Stream &s = owner.cast<Stream &>();
    PyObject *cap = PyCapsule_New(&s.bitgen, "BitGenerator", release_capsule_owner);
    if (!cap)
        throw py::error_already_set();
    PyObject *ref = owner.release().ptr();
    if (PyCapsule_SetContext(cap, ref) != 0) {
        Py_DECREF(ref);
        Py_DECREF(cap);
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(cap);
}

// The key array of a seeding: the words as unsigned long, the range already
// checked by the Python layer.
std::vector<unsigned long> key_words(py::array_t<uint64_t, py::array::c_style | py::array::forcecast> key)
{
    std::vector<unsigned long> words(static_cast<size_t>(key.size()));
    const uint64_t *p = key.data();
    for (size_t i = 0; i < words.size(); i++)
        words[i] = static_cast<unsigned long>(p[i]);
    return words;
}

// A C int count: the shuffles take one.
int int_count(size_t n, const char *what)
{
    if (n > static_cast<size_t>(INT_MAX))
        throw py::value_error(std::string(what) + " has more than 2147483647 entries, the most the library's shuffle takes");
    return static_cast<int>(n);
}

// ----------------------------------------------------------- an object

void bind_stream(py::module_ &m)
{
    py::class_<Stream, StreamPtr> cls(m, "_Stream",
                                      "One MT19937 generator object of the library (internal; use "
                                      "nuvmath.random.MT19937, which adds the lock).");
    cls.def(py::init<>());
    cls.def("copy", [](const Stream &s) {
        auto c = std::make_unique<Stream>();
        c->g = s.g;
        return c;
    });
    cls.def("assign", [](Stream &s, const Stream &from) { s.g = from.g; });
    cls.def("seed", [](Stream &s, unsigned long v) { nuvmath_mt_seed(&s.g, v); });
    cls.def("seed_array", [](Stream &s, py::array_t<uint64_t, py::array::c_style | py::array::forcecast> key) {
        std::vector<unsigned long> w = key_words(key);
        nuvmath_mt_seed_array(&s.g, w.data(), w.size());
    });

    // numpy's state form: the 624 words and the position of the next one.
    cls.def("get_state", [](Stream &s) {
        py::array_t<uint32_t> key(kWords);
        int pos = 0;
        nuvmath_mt_get_state(&s.g, key.mutable_data(), &pos);
        return py::make_tuple(key, pos);
    });
    cls.def("set_state", [](Stream &s, py::array_t<uint32_t, py::array::c_style | py::array::forcecast> key,
                            int pos) { return nuvmath_mt_set_state(&s.g, key.data(), pos); });
    cls.def("raw_bytes", [](const Stream &s) {
        return py::bytes(reinterpret_cast<const char *>(&s.g), sizeof s.g);
    });

    cls.def("discard", [](Stream &s, uint64_t n) {
        py::gil_scoped_release nogil;
        nuvmath_mt_discard(&s.g, n);
    });
    cls.def("jump", [](Stream &s, unsigned e) {
        py::gil_scoped_release nogil;
        nuvmath_mt_jump(&s.g, e);
    });
    cls.def("jump_numpy", [](Stream &s, unsigned jumps) {
        py::gil_scoped_release nogil;
        nuvmath_mt_jump_numpy(&s.g, jumps);
    });

    // Single draws.
    cls.def("int32", [](Stream &s) { return static_cast<uint32_t>(nuvmath_mt_int32(&s.g)); });
    cls.def("int31", [](Stream &s) { return nuvmath_mt_int31(&s.g); });
    cls.def("real1", [](Stream &s) { return nuvmath_mt_real1(&s.g); });
    cls.def("real2", [](Stream &s) { return nuvmath_mt_real2(&s.g); });
    cls.def("real3", [](Stream &s) { return nuvmath_mt_real3(&s.g); });
    cls.def("res53", [](Stream &s) { return nuvmath_mt_res53(&s.g); });
    cls.def("expondev", [](Stream &s) { return nuvmath_mt_expondev(&s.g); });
    cls.def("gaussdev", [](Stream &s) { return nuvmath_mt_gaussdev(&s.g); });
    cls.def("normal", [](Stream &s) { return nuvmath_mt_normal(&s.g); });
    cls.def("bounded", [](Stream &s, uint32_t range) { return nuvmath_mt_bounded(&s.g, range); });

    // Bulk draws: a 1-D array of n values, equal to n single draws.
    cls.def("int32_array", [](Stream &s, size_t n, py::object out) {
        return filled<uint32_t>(n, [&](uint32_t *p, size_t c) { nuvmath_mt_fill_int32(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("int31_array", [](Stream &s, size_t n, py::object out) {
        return filled<int64_t>(n, [&](int64_t *p, size_t c) {
            for (size_t i = 0; i < c; i++)
                p[i] = nuvmath_mt_int31(&s.g);
        }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("real1_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_real1(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("real2_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_real2(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("real3_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_real3(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("res53_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_res53(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("expondev_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_expondev(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("gaussdev_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_gaussdev(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("normal_array", [](Stream &s, size_t n, py::object out) {
        return filled<double>(n, [&](double *p, size_t c) { nuvmath_mt_fill_normal(&s.g, p, c); }, out);
    }, py::arg("n"), py::arg("out") = py::none());
    cls.def("bounded_array", [](Stream &s, uint32_t range, size_t n, py::object out) {
        return filled<uint32_t>(n, [&](uint32_t *p, size_t c) { nuvmath_mt_fill_bounded(&s.g, range, p, c); }, out);
    }, py::arg("range"), py::arg("n"), py::arg("out") = py::none());
    cls.def("raw_array", [](Stream &s, size_t n, py::object out) {
        return filled<uint64_t>(n, [&](uint64_t *p, size_t c) {
            for (size_t i = 0; i < c; i++)
                p[i] = nuvmath_mt_int32(&s.g);
        }, out);
    }, py::arg("n"), py::arg("out") = py::none());

    // Shuffles.
    cls.def("shuffle", [](Stream &s, size_t n) {
        int count = int_count(n, "the permutation");
        return filled<int>(n, [&](int *p, size_t) { nuvmath_mt_shuffle(&s.g, p, count); });
    });
    cls.def("shufflef", [](Stream &s, py::array_t<double, py::array::c_style> a) {
        int count = int_count(static_cast<size_t>(a.size()), "a");
        double *p = a.mutable_data();
        py::gil_scoped_release nogil;
        nuvmath_mt_shufflef(&s.g, p, count);
    }, py::arg("a").noconvert());

    // numpy's bit generator interface.
    cls.def_property_readonly("capsule", [](py::object self) { return make_capsule(self); });
    cls.def_property_readonly("state_address", [](Stream &s) { return reinterpret_cast<uintptr_t>(&s.g); });
}

// ---------------------------------------------------------- the classic stream

// f() on the classic stream: without the GIL, under the process-state lock.
template <class F>
auto classic(F f)
{
    py::gil_scoped_release nogil;
    std::lock_guard<std::mutex> hold(nuvmath_py::process_state_lock());
    return f();
}

template <class T, class Draw>
py::array classic_array(size_t n, Draw draw, py::object out)
{
    return filled<T>(n, [&](T *p, size_t c) {
        std::lock_guard<std::mutex> hold(nuvmath_py::process_state_lock());
        for (size_t i = 0; i < c; i++)
            p[i] = static_cast<T>(draw());
    }, out);
}

void bind_classic(py::module_ &m)
{
    m.def("_classic_seed", [](unsigned long v) { classic([&] { init_genrand(v); }); });
    m.def("_classic_seed_array", [](py::array_t<uint64_t, py::array::c_style | py::array::forcecast> key) {
        std::vector<unsigned long> w = key_words(key);
        classic([&] { init_by_array(w.data(), w.size()); });
    });
    m.def("_classic_int32", [] { return classic([] { return static_cast<uint32_t>(genrand_int32()); }); });
    m.def("_classic_int31", [] { return classic(genrand_int31); });
    m.def("_classic_real1", [] { return classic(genrand_real1); });
    m.def("_classic_real2", [] { return classic(genrand_real2); });
    m.def("_classic_real3", [] { return classic(genrand_real3); });
    m.def("_classic_res53", [] { return classic(genrand_res53); });
    m.def("_classic_expondev", [] { return classic(expondev); });
    m.def("_classic_gaussdev", [] { return classic(gaussdev); });
    m.def("_classic_normal", [] { return classic(Normal); });
#define NUVMATH_CLASSIC_ARRAY(name, T, draw)                                                        \
    m.def("_classic_" name "_array", [](size_t n, py::object out) { return classic_array<T>(n, draw, out); }, \
          py::arg("n"), py::arg("out") = py::none())
    NUVMATH_CLASSIC_ARRAY("int32", uint32_t, genrand_int32);
    NUVMATH_CLASSIC_ARRAY("int31", int64_t, genrand_int31);
    NUVMATH_CLASSIC_ARRAY("real1", double, genrand_real1);
    NUVMATH_CLASSIC_ARRAY("real2", double, genrand_real2);
    NUVMATH_CLASSIC_ARRAY("real3", double, genrand_real3);
    NUVMATH_CLASSIC_ARRAY("res53", double, genrand_res53);
    NUVMATH_CLASSIC_ARRAY("expondev", double, expondev);
    NUVMATH_CLASSIC_ARRAY("gaussdev", double, gaussdev);
    NUVMATH_CLASSIC_ARRAY("normal", double, Normal);
#undef NUVMATH_CLASSIC_ARRAY
    m.def("_classic_shuffle", [](size_t n) {
        int count = int_count(n, "the permutation");
        return filled<int>(n, [&](int *p, size_t) {
            std::lock_guard<std::mutex> hold(nuvmath_py::process_state_lock());
            shuffle(p, count);
        });
    });
    m.def("_classic_shufflef", [](py::array_t<double, py::array::c_style> a) {
        int count = int_count(static_cast<size_t>(a.size()), "a");
        double *p = a.mutable_data();
        classic([&] { shufflef(p, count); });
    }, py::arg("a").noconvert());
}

}  // namespace

void init_random(py::module_ &m)
{
    bind_stream(m);
    bind_classic(m);
}
