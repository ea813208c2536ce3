#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// A control group (cgroup v2) of one run, made inside the helper's own group. A run's keeper
// is born in it, so everything the run starts is in it too, however fast it forks or
// whatever its parent does; frozen, none of them can start another process or act on the
// end of another, so all of them can be signalled at once.
namespace RunGroup {

// A descriptor of the folder of the helper's own group, or -1 where there is none the
// helper can make groups in (no cgroup v2, or a hierarchy it can't write) or where anyone
// but root can change it or a group above it.
int openOwnFolder();

// Makes the group `name` in `parent` and returns a descriptor of its folder, or -1.
int make(int parent, const std::string& name);

// Removes the empty groups that helpers no longer running left in `parent` (killed, or
// gone while a process of a run went on); a group still in use is kept.
void removeLeftOver(int parent);

// The name of the group of a run; `id` tells the helper's runs apart.
std::string nameFor(std::uint64_t id);

// Removes the group once no process is left in it; false while one is.
bool remove(int parent, const std::string& name);

// Sends `signal` to every process of the group but `spared`, with the group frozen while
// it does, then thaws it. False when the group could not be frozen.
bool signalAll(int group, pid_t spared, int signal);

// The processes in the group as it lists them.
std::vector<pid_t> members(int group);

} // namespace RunGroup
