#pragma once

#include <QString>

namespace korva::server {

//! Password hashes of the stand-in's roles: "sha256$<salt>$<digest>", salted SHA-256. The clear
//! password is never stored.
class RolePassword {
public:
    //! The environment variable from which database creation takes the KORVA_USER password.
    static constexpr const char* environmentVariable = "KORVA_ROLE_PASSWORD";

    static QString hash(const QString& password);
    //! False for an empty or malformed stored hash: a role without a password cannot be enabled.
    static bool matches(const QString& password, const QString& storedHash);
};

} // namespace korva::server
