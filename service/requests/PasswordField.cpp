/*
 * Encrypts password texts under the current settings' cipher key, and checks a call's fields by
 * trial: check() runs the same encryption that parameters() will use and discards the text.
 */
#include "service/requests/PasswordField.h"

#include "kit/base/Localization.h"
#include "service/AES128.h"
#include "service/RequestionErrors.h"
#include "service/ServiceSettings.h"

std::optional<std::string> PasswordField::encrypted(const std::optional<std::string>& password)
{
    if (!password)
        return std::nullopt;
    return AES128::AES128Encrypt(*password, ServiceSettings::current().cipherKey);
}

std::optional<kit::Error> PasswordField::check(const std::vector<const std::optional<std::string>*>& passwords)
{
    // Stops at the first field that fails; the pointers are followed untested, so none may be
    // null.
    for (auto* password : passwords) {
        // encrypted() gives none for an unset field too, so the first test keeps a call without a
        // password, such as a request for a verify code, from failing as a cipher error.
        if (*password && !encrypted(*password))
            return errorWithDomain(RequestionErrorDomain, static_cast<long>(RequestionError::PasswordCipher), kit::localizedString("password_encrypt_failed"));
    }
    return std::nullopt;
}
