"""A start never depends on a runtime folder the user cannot use or does not own alone: with the folder a
regular file, open to others, another user's, on a read-only mount, or missing (where Qt would fall back to a folder in the
temporary folder that every user shares, here holding another process's lock and an answering socket), the
window opens and the log says once that the check for a running copy is off.

Usage: test_runtime_folder.py PROGRAM regular_file|open_to_others|other_owner|read_only|shared_fallback
Exits 77 (skipped) for other_owner and read_only where this process is not root."""

import getpass
import os
import socket
import subprocess
import sys
import tempfile
import threading

import cuewright_e2e as e2e

NOTICE = "starting without the check for a running copy"


def answering_socket(path):
    """A local socket that answers every caller as a running copy would."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen()

    def serve():
        while True:
            try:
                caller, _ = server.accept()
            except OSError:
                return
            caller.sendall(b"!")
            caller.close()

    threading.Thread(target=serve, daemon=True).start()
    return server


def start(program, work, temporary, runtime, wrap=()):
    env = dict(e2e.app_env(work), TMPDIR=temporary)
    if runtime is None:
        del env["XDG_RUNTIME_DIR"]
    else:
        env["XDG_RUNTIME_DIR"] = runtime
    log = open(os.path.join(work, "app.log"), "wb")
    return subprocess.Popen([*wrap, program], env=env, stdout=log, stderr=subprocess.STDOUT)


def main(program, case):
    work = tempfile.mkdtemp(prefix="cuewright-runtime-")
    # Short, for the socket's path in it: at most 107 bytes.
    temporary = tempfile.mkdtemp(prefix="cw", dir="/tmp")
    runtime = os.path.join(work, "runtime")
    wrap = ()
    server = None
    if case == "regular_file":
        open(runtime, "w").close()
    elif case == "open_to_others":
        os.mkdir(runtime, 0o755)
        os.chmod(runtime, 0o755)
    elif case == "other_owner":
        if os.geteuid() != 0:
            print("other_owner: skipped, giving a folder away needs root")
            sys.exit(77)
        os.mkdir(runtime, 0o700)
        os.chown(runtime, 65534, 65534)
    elif case == "read_only":
        if os.geteuid() != 0:
            print("read_only: skipped, mounting needs root")
            sys.exit(77)
        os.mkdir(runtime, 0o700)
        # A mount of the app's own, gone with it.
        wrap = ("unshare", "--mount", "--propagation", "private", "sh", "-c",
                'mount -t tmpfs -o ro,mode=0700 tmpfs "$0" && exec "$@"', runtime)
    elif case == "shared_fallback":
        # Where Qt falls back to: a folder every user can make under the temporary folder. Its lock names
        # a live process that is not the program, and its socket answers.
        shared = os.path.join(temporary, f"runtime-{getpass.getuser()}")
        os.mkdir(shared, 0o700)
        name = os.path.basename(os.path.realpath(sys.executable))
        with open(os.path.join(shared, "cuewright.lock"), "w") as lock:
            lock.write(f"{os.getpid()}\n{name}\n{socket.gethostname()}\n")
        server = answering_socket(os.path.join(shared, "cuewright.socket"))
        runtime = None
    app = start(program, work, temporary, runtime, wrap)
    try:
        e2e.find_window("Subwright")
        assert app.poll() is None, app.returncode
    finally:
        e2e.stop(app)
        if server:
            server.close()
    with open(os.path.join(work, "app.log"), "rb") as log:
        notices = [line for line in log.read().decode().splitlines() if NOTICE in line]
    assert len(notices) == 1, notices
    print(f"{case}: ok")


if __name__ == "__main__":
    main(*sys.argv[1:3])
