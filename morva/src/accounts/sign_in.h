// The ways in: the first-run setup and the login, and the change of one's own password. Each hashes first and then
// opens its own transaction.
#pragma once

#include "accounts/sessions.h"

namespace vendalune {

/// 409 "already_set_up" once there is a user.
Result<void> require_no_users(Db& db);

/// Names the property and creates its owner from {"property_name","name","login","password"}.
Result<SignIn> create_first_owner(Db& db, const JsonObject& body);

/// Checks {"login","password"} under the throttle. A refusal never tells whether the login exists, not even by the
/// time it takes.
Result<SignIn> check_login(Db& db, const JsonObject& body, std::string_view client_ip);

/// Takes {"current","password"} under the throttle, and ends the user's other sessions.
Result<void> verify_and_change_password(Db& db, const SessionUser& user, const JsonObject& body);

}  // namespace vendalune
