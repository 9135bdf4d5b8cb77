#pragma once

#include "pages/layout.h"
#include "settings/audit.h"
#include "settings/store.h"
#include "upgrade/backup_list.h"

namespace vendalune {

/// The owner's hub: the list of all settings pages, the settings form, the backups and the change log. `backups` is
/// nothing while there is no such folder.
Html render_settings_page(const PageContext& page, const Settings& settings, const std::optional<BackupFolder>& backups,
                          const std::vector<AuditRow>& audit);

}  // namespace vendalune
