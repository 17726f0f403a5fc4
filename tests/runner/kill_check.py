#!/usr/bin/env python3
"""kill_check.py RUNNER BUILD: the runner's kill of what a run left running
(end_left_running of scripts/ctest-runner) looks at each process again just
before it kills: given a scan of the run's processes that no longer holds,
it kills those still the run's own (one carrying the run's token, one
descending from the run's leader) and spares the others (a pid since taken,
by a process of the run or of none, a game started by hand, another run's
process).  Exits 1 when it does not."""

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
        # Each in a session of its own, ended with its children below
        # through its group, whose number stays its own while the process
        # is not reaped: nothing here reaps it before then.
        process = subprocess.Popen(command, env=dict(os.environ, **env), start_new_session=True,
                                   stderr=subprocess.DEVNULL)
        started.append(process)
        return process

    # The run's leader in place of the runner, with a child that carries no
    # token: the run's all the same, as its descendant.
    leader = start(["sh", "-c", "sleep 60 & wait"])
    descendant = None
    while descendant is None:
        try:
            with open(f"/proc/{leader.pid}/task/{leader.pid}/children") as source:
                descendant = int(source.read().split()[0])
        except (OSError, IndexError):
            time.sleep(0.01)
    run = runner.Run(token, leader.pid)
    # A game of the build started by hand, two of the run's (they carry the
    # run's token), one of no run, and one of another run.
    by_hand = start([game, "by-hand"], LINGER="stay")
    of_the_run = start(["sleep", "60"], **{runner.MARK: token})
    of_the_run_later = start(["sleep", "60"], **{runner.MARK: token})
    of_no_run = start(["sleep", "60"])
    of_another_run = start(["sleep", "60"], **{runner.MARK: token + ":another"})
    failures = []
    try:
        # The scan the kill comes after: the run's processes as they are;
        # the pids of the later one of the run and of the one of no run as
        # if the run's process that held each had ended and the pid gone to
        # another (a start time not its own); the others taken for the run's.
        stale = [
            (of_the_run.pid, runner.start_time(of_the_run.pid), "of the run"),
            (of_the_run_later.pid, runner.start_time(of_the_run_later.pid) - 1,
             "of the run, its pid since taken by another of the run"),
            (descendant, runner.start_time(descendant), "the run's leader's child"),
            (of_no_run.pid, runner.start_time(of_no_run.pid) - 1, "of the run, its pid since taken"),
            (by_hand.pid, runner.start_time(by_hand.pid), "started by hand"),
            (of_another_run.pid, runner.start_time(of_another_run.pid), "of another run"),
        ]
        account = runner.Account(build)
        runner.end_left_running(account, run, linger=0, scan=lambda _: stale)
        time.sleep(0.2)

        def gone(pid):
            # Gone, or a zombie: ended.  (poll() would reap it, and its
            # pid and group number could pass on before the kill below.)
            fields = runner.stat(pid)
            return fields is None or fields[0] == "Z"

        for ended, killed, what in ((gone(of_the_run.pid), True, "the run's process"),
                                    (gone(descendant), True, "the child of the run's leader"),
                                    (gone(of_the_run_later.pid), False,
                                     "a process of the run on a pid seen before"),
                                    (gone(of_no_run.pid), False, "a process of no run on a pid seen before"),
                                    (gone(by_hand.pid), False, "the game started by hand"),
                                    (gone(of_another_run.pid), False, "another run's process")):
            if ended != killed:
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
