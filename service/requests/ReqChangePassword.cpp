#include "service/requests/ReqChangePassword.h"

#include "service/requests/PasswordField.h"

std::shared_ptr<kit::HttpOperation> ReqChangePassword::request(SuccessHandler success, FailureHandler failure)
{
    if (auto error = PasswordField::check({ &m_oldPassword, &m_nPassword }))
        return failLocally(*error, std::move(failure), CancellationReport::None);
    return BaseGetRequestion::request(std::move(success), std::move(failure));
}

ParamDictionary ReqChangePassword::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(PasswordField::encrypted(m_oldPassword), "old_password");
    parameters.setObject(PasswordField::encrypted(m_nPassword), "new_password");
    return parameters;
}
