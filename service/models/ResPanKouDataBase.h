#pragma once

#include "service/models/BaseResponse.h"

// One snapshot of an odds history: when it was taken, the match minute then, and whether the odds
// rose or fell against the snapshot before.
class ResPanKouDataBase : public ResponseModel<ResPanKouDataBase> {
public:
    // The match minute of "passed_sec" seconds of play: 1 for 1 to 59 seconds, the whole minutes up to
    // 7,200 seconds (negative values included), 0 above.
    static double matchMinute(long long seconds);

    const std::optional<kit::Date>& addTime() const { return m_addTime; }
    void setAddTime(std::optional<kit::Date> addTime) { m_addTime = std::move(addTime); }
    // The match minute of the snapshot; shown only when above 0.
    double status() const { return m_status; }
    void setStatus(double status) { m_status = status; }
    // 1 rose, -1 fell, 0 unchanged (also when the answer had no trend; see hasTrend).
    long trend() const { return m_trend; }
    void setTrend(long trend)
    {
        m_trend = trend;
        m_hasTrend = true;
    }
    // Whether the answer gave the snapshot a trend: a list that marks a changed line by trend 0
    // must not mark a snapshot that had none.
    bool hasTrend() const { return m_hasTrend; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<kit::Date> m_addTime;
    double m_status = 0;
    long m_trend = 0;
    bool m_hasTrend = false;
};
