#pragma once

class QProcess;

// Ties a child program's life to this application's.
namespace ChildLifetime {

// The program that `process` starts next is killed by the system as soon as this application ends, however
// it ends (a crash included), so no server of ours outlives it. Call on the thread that stays for the whole
// run (the main thread): the signal follows the end of the thread that started the child.
void endWithApplication(QProcess &process);

} // namespace ChildLifetime
