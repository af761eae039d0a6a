/*
 * Adds the account fields to the verify-code request's parameters and, on success, changes the
 * session before dropping the guest UUID.
 */
#include "service/requests/ReqRegister.h"

#include "service/requests/PasswordField.h"

ParamDictionary ReqRegister::parameters() const
{
    auto parameters = ReqGetVerifyCode::parameters();
    parameters.setObject(m_verifyCode, "code");
    parameters.setObject(PasswordField::encrypted(m_password), "password");
    parameters.setObject(m_username, "username");
    parameters.setObject(m_uuid, "uuid");
    return parameters;
}

void ReqRegister::didSucceedWithModel(const std::shared_ptr<ResUserSession>& session)
{
    SessionRequestion::didSucceedWithModel(session);
    // After the session change.
    auto& manager = NetworkManager::manager();
    // Only the guest account registered here is forgotten: with no UUID sent, or a different one
    // stored by now, the stored one stays.
    if (m_uuid && manager.youkeUUID() == *m_uuid)
        manager.deleteYoukeUUID();
}
