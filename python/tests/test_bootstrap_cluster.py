"""examples/bootstrap_superpose.py on Dask clusters of this machine (loopback only).

Every run must give the replicates of a plain in-process loop bit for bit:
on 1 and 3 workers, with two task sizes, through the command line and an
existing scheduler, and when a worker process is killed while tasks run.
Bad input and an unreachable scheduler end with a one-line error and leave
no process behind. Every wait is bounded.
"""

import importlib.util
import io
import os
import pathlib
import signal
import socket
import subprocess
import sys
import uuid

import numpy as np
import pytest

distributed = pytest.importorskip("distributed")
import nuvmath.rotation  # noqa: E402

if not hasattr(nuvmath.rotation, "superpose"):
    pytest.skip("nuvmath.rotation.superpose is not built yet", allow_module_level=True)

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "examples" / "bootstrap_superpose.py"

loader_spec = importlib.util.spec_from_file_location("bootstrap_superpose", SCRIPT)
bs = importlib.util.module_from_spec(loader_spec)
sys.modules[loader_spec.name] = bs
loader_spec.loader.exec_module(bs)

SEED, POINTS, SIGMA = 7, 100, 0.05
B = 6000
RUN_TIMEOUT = 240  # seconds; a healthy run takes a few


@pytest.fixture(scope="module")
def data():
    P, Q, _, _ = bs.demo_points(SEED, POINTS, SIGMA)
    return P, Q


@pytest.fixture(scope="module")
def reference(data):
    """All replicates in one plain loop, no Dask."""
    P, Q = data
    return bs.replicates(P, Q, SEED, 0, B)


@pytest.fixture(scope="module")
def cluster3():
    with distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None) as cluster:
        yield cluster


def same_bits(a, b):
    return a.shape == b.shape and a.dtype == b.dtype and a.tobytes() == b.tobytes()


def summary_text(values):
    out = io.StringIO()
    bs.print_summary(values, 0.95, out=out)
    return out.getvalue()


def run_script(tmp_path, *args, timeout=RUN_TIMEOUT):
    """Runs the example as a user would; returns (completed, marker) where the
    marker is in the environment of every process it started."""
    marker = uuid.uuid4().hex
    env = dict(os.environ, NUVMATH_TEST_RUN=marker,
               PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
    done = subprocess.run([sys.executable, str(SCRIPT), *map(str, args)], cwd=tmp_path, env=env,
                          capture_output=True, text=True, timeout=timeout)
    return done, marker


def survivors(marker):
    """Processes of this user still carrying the marker."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"NUVMATH_TEST_RUN={marker}".encode() in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            continue
    return found


def test_replicates_do_not_depend_on_chunking(data, reference):
    P, Q = data
    for k in (7, 1000):  # one that does not divide B, one that does
        parts = [bs.replicates(P, Q, SEED, a, c) for a, c in bs.chunks(B, k)]
        assert same_bits(np.concatenate(parts), reference)
    # and each replicate is its own draws: replicate r alone is row r
    for r in (0, 1, 4321, B - 1):
        assert same_bits(bs.replicates(P, Q, SEED, r, 1), reference[r:r + 1])


def test_one_worker_from_the_command_line(tmp_path, reference):
    done, marker = run_script(tmp_path, "--workers", 1, "-B", B, "-k", 300, "--seed", SEED, "--points", POINTS,
                              "--sigma", SIGMA, "--save", "v.npy", "--plot", "h.png", "--no-progress")
    assert done.returncode == 0, done.stderr
    assert same_bits(np.load(tmp_path / "v.npy"), reference)
    assert (tmp_path / "h.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    out = done.stdout
    assert "on 1 workers" in out and bs.digest(reference) in out
    for name in bs.QUANTITIES:
        assert any(line.startswith(name) for line in out.splitlines())
    assert out.split("\n\n", 1)[1].startswith(summary_text(reference))
    assert survivors(marker) == []


def test_three_workers_other_chunk_size(cluster3, data, reference):
    P, Q = data
    with distributed.Client(cluster3, set_as_default=False) as client:
        got = bs.run_bootstrap(client, P, Q, SEED, B, 200, progress=False, timeout=RUN_TIMEOUT)
    assert same_bits(got, reference)


def test_existing_scheduler_from_the_command_line(cluster3, tmp_path, reference):
    done, _ = run_script(tmp_path, "--scheduler", cluster3.scheduler_address, "-B", B, "-k", 150,
                         "--seed", SEED, "--points", POINTS, "--sigma", SIGMA, "--save", "v.npy")
    assert done.returncode == 0, done.stderr
    assert same_bits(np.load(tmp_path / "v.npy"), reference)
    assert "on 3 workers" in done.stdout and bs.digest(reference) in done.stdout
    assert "%" in done.stderr  # the progress bar
    assert done.stdout.split("\n\n", 1)[1].startswith(summary_text(reference))


def test_killed_worker_gives_the_same_bits(cluster3, data, reference):
    P, Q = data
    killed = []
    with distributed.Client(cluster3, set_as_default=False) as client:
        client.wait_for_workers(3, timeout=RUN_TIMEOUT)
        pids = client.run(os.getpid)

        def kill_one(done, total):
            if killed or done >= total:
                return
            busy = [w for w, keys in client.processing().items() if keys and w in pids]
            assert busy, "no worker was running a task"
            os.kill(pids[busy[0]], signal.SIGKILL)
            killed.append(busy[0])

        got = bs.run_bootstrap(client, P, Q, SEED, B, 200, progress=False, on_done=kill_one,
                               timeout=RUN_TIMEOUT)
        client.wait_for_workers(3, timeout=RUN_TIMEOUT)  # the nanny has started a new process
        after = client.run(os.getpid)
    assert killed and pids[killed[0]] not in after.values()
    assert same_bits(got, reference)


@pytest.fixture
def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


BAD_FILES = [
    ("1 2 3\n4 5\n7 8 9\n", "bad.xyz:2: expected 3 numbers"),
    ("1 2 3\n4 5 six\n7 8 9\n", "bad.xyz:2: not a number"),
    ("1 2 3\n4 5 6\n7 8 nan\n", "bad.xyz:3: coordinates must be finite"),
    ("# only two\n1 2 3\n4 5 6\n", "bad.xyz: needs at least 3 points, found 2"),
    (b"\xff\xfe\x00 1 2\n", "bad.xyz: not a text file"),
]


@pytest.mark.parametrize("content,message", BAD_FILES, ids=["columns", "number", "nan", "short", "binary"])
def test_malformed_input_file(tmp_path, content, message):
    path = tmp_path / "bad.xyz"
    path.write_bytes(content if isinstance(content, bytes) else content.encode())
    done, marker = run_script(tmp_path, "--input", "bad.xyz", "-B", 10)
    assert done.returncode == 2
    assert done.stderr.startswith(f"bootstrap_superpose: error: {message}")
    assert done.stderr.count("\n") == 1 and done.stdout == ""
    assert survivors(marker) == []


@pytest.mark.parametrize("args,message", [
    (["-B", 0], "--replicates must be at least 1, got 0"),
    (["-k", 0], "--chunk must be at least 1, got 0"),
    (["--input", "missing.xyz"], "missing.xyz: No such file or directory"),
], ids=["B=0", "k=0", "missing"])
def test_bad_arguments(tmp_path, args, message):
    done, marker = run_script(tmp_path, *args)
    assert done.returncode == 2
    assert done.stderr == f"bootstrap_superpose: error: {message}\n" and done.stdout == ""
    assert survivors(marker) == []


def test_wrong_scheduler_address(tmp_path, free_port):
    address = f"tcp://127.0.0.1:{free_port}"
    done, marker = run_script(tmp_path, "--scheduler", address, "--connect-timeout", 2, "-B", 10, timeout=120)
    assert done.returncode == 2
    assert done.stderr.startswith(f"bootstrap_superpose: error: cannot reach the scheduler at {address}: ")
    assert done.stderr.count("\n") == 1 and done.stdout == ""
    assert survivors(marker) == []
