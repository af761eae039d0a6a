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

kit::Result<std::shared_ptr<ResUserSession>> ReqRegister::modelForAnswer(const kit::JsonValue& answer)
{
    auto result = SessionRequestion::modelForAnswer(answer);
    if (result && m_uuid) {
        // Queued after the session change; the UUID is compared on the main thread, where it lives.
        kit::RunLoop::main().post([uuid = *m_uuid] {
            auto& manager = NetworkManager::manager();
            if (manager.youkeUUID() == uuid)
                manager.deleteYoukeUUID();
        });
    }
    return result;
}
