// What an owner does to the accounts. The writes run inside the caller's transaction.
//
// An owner is always left: nobody can stop or demote their own account, and each write first makes sure, under the
// write lock, that whoever acts is still an active owner.
#pragma once

#include "accounts/sessions.h"

namespace vendalune {

/// Checks {"login","name","role","password"} and hashes the password, so call it before the transaction.
Result<NewUser> read_new_user(const JsonObject& body);

Result<User> create_user(Db& db, const NewUser& user, const Actor& actor);

/// Changes "name" and "role", where the body has them.
Result<User> update_user(Db& db, UserId id, const JsonObject& body, const Actor& actor);

/// Signs the user out everywhere but in the session that asks.
Result<void> set_user_password(Db& db, UserId id, std::string_view password_hash, std::string_view asking_session,
                               const Actor& actor);

Result<void> set_user_active(Db& db, UserId id, bool active, const Actor& actor);

}  // namespace vendalune
