# own-process.bash: sourced by the scripts that signal processes they
# started.  A pid names a process only until the process has ended and been
# reaped (a shell reaps its background jobs as they end): then the pid may
# pass to any other process, since pids wrap around at the kernel's
# pid_max and a test run starts dozens of processes a second.  So a process
# is known here by its pid together with its start time, read when it was
# started, and a signal goes to a pid only when the process there still has
# that start time, looked at just before.  Between the look and the signal
# lie two builtins, far too short a time for the pids to wrap around.
# Builtins only: nothing is started to look, which a starved machine would
# make slow.

# process_stat PID: the state and start time of process PID in
# process_state and process_start; fails when there is no such process.
# The start time is the 22nd field of /proc/PID/stat (clock ticks since
# boot), counted after the command name, which is in parentheses and may
# hold spaces and parentheses of its own.
process_stat() {
  local line= fields
  process_state=
  process_start=
  { IFS= read -r -d '' line <"/proc/$1/stat"; } 2>/dev/null || [ -n "$line" ] || return 1
  line=${line##*) }
  IFS=$' \t\n' read -r -a fields <<<"$line"
  [ ${#fields[@]} -ge 20 ] || return 1
  process_state=${fields[0]}
  process_start=${fields[19]}
}

# process_started PID NAME: sets the variable NAME to the start time of
# process PID; NAME is empty, and the call fails, when there is no such
# process.  Read right after the start, while the pid cannot yet have
# passed on.
process_started() {
  if process_stat "$1"; then
    printf -v "$2" '%s' "$process_start"
  else
    printf -v "$2" '%s' ""
    return 1
  fi
}

# process_is PID STARTED: PID is still the process that started at STARTED
# (running, or ended and not yet reaped); an empty STARTED is no process.
process_is() {
  [ -n "$2" ] && process_stat "$1" && [ "$process_start" = "$2" ]
}

# process_running PID STARTED: PID is still the process that started at
# STARTED, and it has not ended (a zombie has).
process_running() {
  process_is "$1" "$2" && [[ "$process_state" != [ZX] ]]
}

# signal_process SIGNAL PID STARTED: sends SIGNAL (a name or number) to PID
# when it is still the process that started at STARTED; fails when it is
# not, or the signal could not be sent.
signal_process() {
  process_is "$2" "$3" && kill "-$1" "$2" 2>/dev/null
}

# signal_group SIGNAL PID STARTED: sends SIGNAL to the process group that
# PID leads, when PID is still the process that started at STARTED; fails
# when it is not, or the signal could not be sent.  While its leader is
# there, running or not yet reaped, the group's number is the leader's.
signal_group() {
  process_is "$2" "$3" && kill "-$1" -- "-$2" 2>/dev/null
}

