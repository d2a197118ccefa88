#pragma once

namespace hostcheck {

// How many processes of this process's cgroup the kernel's OOM killer has killed so far (cgroup v2's
// memory.events or v1's memory.oom_control, oom_kill), or -1 where that cannot be read.
long oomKills();

}  // namespace hostcheck
