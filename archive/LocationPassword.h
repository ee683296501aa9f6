#pragma once
// A password written into a server location ("postgresql://user:secret@host/lab",
// "host=... password=secret"), found by the location's own syntax so that no message shows it:
// not the location itself, nor libpq's word on it (libpq quotes the piece it stumbled on).

#include <string>

namespace leeb {

// The location with every password written as "***": "user:***@" in a URI (and a URI's
// "password=***" parameter), "password=***" in a key=value string. Other text is kept.
std::string MaskedLocation(const std::string& location);

// `message` with every password of `location` (as written and as decoded) replaced by "***".
std::string WithoutPasswords(std::string message, const std::string& location);

// Whether `location` begins as a libpq URI ("postgresql://" or "postgres://", any case).
bool IsServerUri(const std::string& location);

}  // namespace leeb
