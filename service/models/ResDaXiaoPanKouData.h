/*
 * Adds the line and its two odds to the goal snapshot. The line is optional text, so it can be
 * unset, whereas the odds start at 0 and cannot tell an unread value from a real zero.
 */
#pragma once

#include "service/models/ResGoalPanKouData.h"

// An over/under snapshot. The odds are held in single precision.
class ResDaXiaoPanKouData : public ResponseModel<ResDaXiaoPanKouData, ResGoalPanKouData> {
public:
    const std::optional<std::string>& daxiaoBet() const { return m_daxiaoBet; }
    void setDaxiaoBet(std::optional<std::string> daxiaoBet) { m_daxiaoBet = std::move(daxiaoBet); }
    float daxiaoLowSp() const { return m_daxiaoLowSp; }
    void setDaxiaoLowSp(float daxiaoLowSp) { m_daxiaoLowSp = daxiaoLowSp; }
    float daxiaoUpSp() const { return m_daxiaoUpSp; }
    void setDaxiaoUpSp(float daxiaoUpSp) { m_daxiaoUpSp = daxiaoUpSp; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_daxiaoBet;
    float m_daxiaoLowSp = 0;
    float m_daxiaoUpSp = 0;
};
