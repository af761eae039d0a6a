#include "service/requests/ReqBandEmail.h"

#include "service/requests/PasswordField.h"

std::shared_ptr<kit::HttpOperation> ReqBandEmail::request(SuccessHandler success, FailureHandler failure)
{
    if (auto error = PasswordField::check({ &m_password }))
        return failLocally(*error, std::move(failure), CancellationReport::None);
    return BaseGetRequestion::request(std::move(success), std::move(failure));
}

ParamDictionary ReqBandEmail::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_email, "email");
    parameters.setObject(m_verifyCode, "code");
    parameters.setObject(PasswordField::encrypted(m_password), "password");
    return parameters;
}
