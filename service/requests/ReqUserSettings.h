#pragma once

#include "service/BaseGetRequestion.h"

// Tells the server whether the user wants pushes only for favourite matches. The result is the
// answer dictionary.
class ReqUserSettings : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/settings"; }
    ParamDictionary parameters() const override;

    bool isPushOnFav() const { return m_isPushOnFav; }
    void setIsPushOnFav(bool on) { m_isPushOnFav = on; }

private:
    bool m_isPushOnFav = false;
};
