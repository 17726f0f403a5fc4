#!/usr/bin/env python3
"""kill_check.py RUNNER BUILD: the runner's kill of what a run left running
(end_left_running of scripts/ctest-runner) looks at each process again just
before it kills: given a scan of the run's processes that no longer holds,
it kills the one still the run's own and spares the others.  Exits 1 when
it does not."""

import importlib.machinery
import importlib.util
import os
import signal
import subprocess
import sys
import time


def load(path):
    # No compiled copy of the runner is left beside it.
    sys.dont_write_bytecode = True
    loader = importlib.machinery.SourceFileLoader("ctest_runner", path)
    spec = importlib.util.spec_from_loader("ctest_runner", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def main():
    runner = load(sys.argv[1])
    build = os.path.realpath(sys.argv[2])
    game = os.path.join(build, "lingering_game")
    token = f"kill-check:{os.getpid()}"
    started = []

    def start(command, **env):
        # Each in a session of its own, ended with its children below.
        process = subprocess.Popen(command, env=dict(os.environ, **env), start_new_session=True,
                                   stderr=subprocess.DEVNULL)
        started.append(process)
        return process

    # A game of the build started by hand before the run began.
    by_hand = start([game, "by-hand"], LINGER="stay")
    while runner.start_time(by_hand.pid) is None:
        time.sleep(0.01)
    # The run began a clock tick after that game, and what follows later.
    run = runner.Run(build, token, runner.start_time(by_hand.pid) + 1)
    time.sleep(0.05)
    # One of the run's (it carries the run's token), and one of no run.
    of_the_run = start(["sleep", "60"], **{runner.MARK: token})
    of_no_run = start(["sleep", "60"])
    failures = []
    try:
        # The scan the kill comes after: the run's process as it is; the pid
        # of the one of no run as if the run's process that held it had
        # ended and the pid gone to another (a start time not its own); the
        # game started by hand, taken for the run's.
        stale = [
            (of_the_run.pid, runner.start_time(of_the_run.pid), "of the run"),
            (of_no_run.pid, runner.start_time(of_no_run.pid) - 1, "of the run, its pid since taken"),
            (by_hand.pid, runner.start_time(by_hand.pid), "started by hand before the run"),
        ]
        account = runner.Account(build)
        runner.end_left_running(account, run, linger=0, scan=lambda _: stale)
        time.sleep(0.2)
        for process, killed, what in ((of_the_run, True, "the run's process"),
                                      (of_no_run, False, "a process of no run on a pid seen before"),
                                      (by_hand, False, "the game started by hand before the run")):
            if (process.poll() is not None) != killed:
                failures.append(f"{what} was {'not ' if killed else ''}killed")
        if len(account.errors) != len(stale):
            failures.append(f"{len(account.errors)} processes named, not {len(stale)}")
        if failures:
            print("kill_check: the runner's account:", *account.errors, sep="\n  ")
    finally:
        for process in started:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except OSError:
                pass
            process.wait()
    for failure in failures:
        print(f"kill_check: FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
