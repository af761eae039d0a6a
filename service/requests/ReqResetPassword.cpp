#include "service/requests/ReqResetPassword.h"

#include "service/requests/PasswordField.h"

std::shared_ptr<kit::HttpOperation> ReqResetPassword::request(SuccessHandler success, FailureHandler failure)
{
    if (auto error = PasswordField::check({ &m_password }))
        return failLocally(*error, std::move(failure), CancellationReport::None);
    return ReqResetPasswordGetVerifyCode::request(std::move(success), std::move(failure));
}

ParamDictionary ReqResetPassword::parameters() const
{
    auto parameters = ReqResetPasswordGetVerifyCode::parameters();
    parameters.setObject(m_verifyCode, "code");
    parameters.setObject(PasswordField::encrypted(m_password), "password");
    return parameters;
}
