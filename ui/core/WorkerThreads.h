#pragma once
// The threads the user-interface library starts (request worker, task worker, input monitor,
// downloads) each register how they are stopped and joined, so that the library can end all of them
// before it unloads the device and network libraries and before it is unloaded itself: no thread may
// outlive the code it runs or call into a window that is gone.
#include <functional>
#include <string>

// Registers a stop-and-join step under a name (for the log); a second registration of a name replaces
// the first. Safe from any thread.
void RegisterWorkerStop(const std::string& name, std::function<void()> stopAndJoin);
// Withdraws a step whose thread has already ended by itself; unknown names are ignored.
void WithdrawWorkerStop(const std::string& name);
// Runs every registered step, the newest first, each once, and empties the list. Called on the
// user-interface thread; a step may register or withdraw others while it runs.
void StopAllWorkers();
