#pragma once

#include "i18n/templates.h"
#include "settings/audit.h"

namespace vendalune {

/// The change log of the settings page. Its times are UTC until the page's script makes them local.
Html render_audit_table(Lang lang, const std::vector<AuditRow>& rows);

}  // namespace vendalune
