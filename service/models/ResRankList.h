#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResUser.h"

// A page of the professional or loser ranking; its elements are ResRankRateUser.
class ResRankList : public ResponseModel<ResRankList, ResPageData> {
public:
    const ModelList<ResUser>& users() const { return m_users; }
    ModelList<ResUser>& users() { return m_users; }
    void setUsers(ModelList<ResUser> users) { m_users = std::move(users); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResUser> m_users;
};
