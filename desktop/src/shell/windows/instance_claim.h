#pragma once

namespace vendalune {

/// Gives up what `claim_instance` took. Windows cannot replace a process by another, so a restart is a second start,
/// which would otherwise hand over to the process that is about to end.
void release_instance();

}  // namespace vendalune
