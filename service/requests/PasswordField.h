#pragma once

#include "kit/base/Error.h"

#include <optional>
#include <string>
#include <vector>

// The wire form of the password fields of account operations: AES128 under the service's cipher
// key, as Base64 text. A call whose password cannot be encrypted is not sent at all (the caller
// gets PasswordCipher), so no password field is ever left out of a call that needs it.
class PasswordField {
public:
    // None for an unset field, and for a field the cipher refuses.
    static std::optional<std::string> encrypted(const std::optional<std::string>& password);
    // The error of a call with a set password field that cannot be encrypted; none when all can.
    static std::optional<kit::Error> check(const std::vector<const std::optional<std::string>*>& passwords);
};
