#pragma once

// Keeps a process and everything it starts in the process group it is in: from the moment it is applied, a
// request to change session or group (setsid, setpgid) does nothing and reports success, so that signalling
// the group reaches every process of it, however they fork. Programs that set up a session or job control
// keep working; they only stay where they are. Also keeps them from gaining privileges (set-user-id programs
// run with the caller's rights), as a sandbox does.
namespace ProcessGroupSeal {

// Applies the seal to the calling process and, for good, to everything it starts. Only makes system calls, so
// it may run in a child between fork and exec. False when the system refuses it (the process is then as it was).
bool apply();

} // namespace ProcessGroupSeal
