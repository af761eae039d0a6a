#pragma once

#include "service/models/ResPanKouDataBase.h"

// A snapshot of a goal market, with the score at its minute.
class ResGoalPanKouData : public ResponseModel<ResGoalPanKouData, ResPanKouDataBase> {
public:
    long hostGoal() const { return m_hostGoal; }
    void setHostGoal(long hostGoal) { m_hostGoal = hostGoal; }
    long guestGoal() const { return m_guestGoal; }
    void setGuestGoal(long guestGoal) { m_guestGoal = guestGoal; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    long m_hostGoal = 0;
    long m_guestGoal = 0;
};
