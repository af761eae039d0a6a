#pragma once

#include "service/BaseGetRequestion.h"

// Logs the user out on the server, naming this device's push token ("device_id", empty while none
// is known). When the server answers, the session ends (on the main thread, before the handlers
// run); when the call fails the user stays logged in. The result is the answer dictionary.
class ReqLogout : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/logout"; }
    ParamDictionary parameters() const override;

protected:
    void didSucceed() override;
};
