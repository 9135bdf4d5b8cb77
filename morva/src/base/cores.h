// The processor cores that this program may run on. Safe on any thread.
#pragma once

#include <cstddef>

namespace vendalune {

/// The cores in the process's affinity mask, at least one: a program pinned to one core of many gets one. Every share
/// that is a part of the cores is a part of these.
std::size_t usable_cores();

/// A quarter of them, at least one: what the work of anybody who has not signed in may keep busy at once, and so what
/// the crowd's sign-ins, each a password's hash of tens of milliseconds, may hash at once.
std::size_t crowd_share_of_cores();

}  // namespace vendalune
