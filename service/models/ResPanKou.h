#pragma once

#include "service/models/BaseResponse.h"

#include <string_view>

// An odds record of a match: for each market (corner, over/under and handicap, each for the full
// match and the first half) the line and the odds of its two sides, and the win-draw-lose odds.
// Display lines are the averaged, signed form of the lines as sent; a market without a line holds
// the localized "empty" text in both.
class ResPanKou : public ResponseModel<ResPanKou> {
public:
    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    const std::optional<std::string>& cornerHandicap() const { return m_cornerHandicap; }
    void setCornerHandicap(std::optional<std::string> cornerHandicap) { m_cornerHandicap = std::move(cornerHandicap); }
    const std::optional<std::string>& cornerLowSp() const { return m_cornerLowSp; }
    void setCornerLowSp(std::optional<std::string> cornerLowSp) { m_cornerLowSp = std::move(cornerLowSp); }
    const std::optional<std::string>& cornerUpSp() const { return m_cornerUpSp; }
    void setCornerUpSp(std::optional<std::string> cornerUpSp) { m_cornerUpSp = std::move(cornerUpSp); }
    const std::optional<std::string>& daxiaoHandicap() const { return m_daxiaoHandicap; }
    void setDaxiaoHandicap(std::optional<std::string> daxiaoHandicap) { m_daxiaoHandicap = std::move(daxiaoHandicap); }
    const std::optional<std::string>& daxiaoLowSp() const { return m_daxiaoLowSp; }
    void setDaxiaoLowSp(std::optional<std::string> daxiaoLowSp) { m_daxiaoLowSp = std::move(daxiaoLowSp); }
    const std::optional<std::string>& daxiaoUpSp() const { return m_daxiaoUpSp; }
    void setDaxiaoUpSp(std::optional<std::string> daxiaoUpSp) { m_daxiaoUpSp = std::move(daxiaoUpSp); }
    const std::optional<std::string>& rangFenGuestSp() const { return m_rangFenGuestSp; }
    void setRangFenGuestSp(std::optional<std::string> rangFenGuestSp) { m_rangFenGuestSp = std::move(rangFenGuestSp); }
    const std::optional<std::string>& rangFenHandicap() const { return m_rangFenHandicap; }
    void setRangFenHandicap(std::optional<std::string> rangFenHandicap) { m_rangFenHandicap = std::move(rangFenHandicap); }
    const std::optional<std::string>& rangfenHostSp() const { return m_rangfenHostSp; }
    void setRangfenHostSp(std::optional<std::string> rangfenHostSp) { m_rangfenHostSp = std::move(rangfenHostSp); }
    const std::optional<std::string>& halfCornerHandicap() const { return m_halfCornerHandicap; }
    void setHalfCornerHandicap(std::optional<std::string> halfCornerHandicap) { m_halfCornerHandicap = std::move(halfCornerHandicap); }
    const std::optional<std::string>& halfCornerLowSp() const { return m_halfCornerLowSp; }
    void setHalfCornerLowSp(std::optional<std::string> halfCornerLowSp) { m_halfCornerLowSp = std::move(halfCornerLowSp); }
    const std::optional<std::string>& halfCornerUpSp() const { return m_halfCornerUpSp; }
    void setHalfCornerUpSp(std::optional<std::string> halfCornerUpSp) { m_halfCornerUpSp = std::move(halfCornerUpSp); }
    const std::optional<std::string>& halfDaxiaoHandicap() const { return m_halfDaxiaoHandicap; }
    void setHalfDaxiaoHandicap(std::optional<std::string> halfDaxiaoHandicap) { m_halfDaxiaoHandicap = std::move(halfDaxiaoHandicap); }
    const std::optional<std::string>& halfDaxiaoLowSp() const { return m_halfDaxiaoLowSp; }
    void setHalfDaxiaoLowSp(std::optional<std::string> halfDaxiaoLowSp) { m_halfDaxiaoLowSp = std::move(halfDaxiaoLowSp); }
    const std::optional<std::string>& halfDaxiaoUpSp() const { return m_halfDaxiaoUpSp; }
    void setHalfDaxiaoUpSp(std::optional<std::string> halfDaxiaoUpSp) { m_halfDaxiaoUpSp = std::move(halfDaxiaoUpSp); }
    const std::optional<std::string>& halfRangFenGuestSp() const { return m_halfRangFenGuestSp; }
    void setHalfRangFenGuestSp(std::optional<std::string> halfRangFenGuestSp) { m_halfRangFenGuestSp = std::move(halfRangFenGuestSp); }
    const std::optional<std::string>& halfRangFenHandicap() const { return m_halfRangFenHandicap; }
    void setHalfRangFenHandicap(std::optional<std::string> halfRangFenHandicap) { m_halfRangFenHandicap = std::move(halfRangFenHandicap); }
    const std::optional<std::string>& halfRangfenHostSp() const { return m_halfRangfenHostSp; }
    void setHalfRangfenHostSp(std::optional<std::string> halfRangfenHostSp) { m_halfRangfenHostSp = std::move(halfRangfenHostSp); }
    const std::optional<std::string>& hostWinSp() const { return m_hostWinSp; }
    void setHostWinSp(std::optional<std::string> hostWinSp) { m_hostWinSp = std::move(hostWinSp); }
    const std::optional<std::string>& tieSp() const { return m_tieSp; }
    void setTieSp(std::optional<std::string> tieSp) { m_tieSp = std::move(tieSp); }
    const std::optional<std::string>& guestWinSp() const { return m_guestWinSp; }
    void setGuestWinSp(std::optional<std::string> guestWinSp) { m_guestWinSp = std::move(guestWinSp); }
    const std::optional<std::string>& rangFenHandicapOriginal() const { return m_rangFenHandicapOriginal; }
    void setRangFenHandicapOriginal(std::optional<std::string> rangFenHandicapOriginal) { m_rangFenHandicapOriginal = std::move(rangFenHandicapOriginal); }
    const std::optional<std::string>& daxiaoHandicapOriginal() const { return m_daxiaoHandicapOriginal; }
    void setDaxiaoHandicapOriginal(std::optional<std::string> daxiaoHandicapOriginal) { m_daxiaoHandicapOriginal = std::move(daxiaoHandicapOriginal); }
    const std::optional<std::string>& cornerHandicapOriginal() const { return m_cornerHandicapOriginal; }
    void setCornerHandicapOriginal(std::optional<std::string> cornerHandicapOriginal) { m_cornerHandicapOriginal = std::move(cornerHandicapOriginal); }
    const std::optional<std::string>& halfCornerHandicapOriginal() const { return m_halfCornerHandicapOriginal; }
    void setHalfCornerHandicapOriginal(std::optional<std::string> halfCornerHandicapOriginal) { m_halfCornerHandicapOriginal = std::move(halfCornerHandicapOriginal); }
    const std::optional<std::string>& halfDaxiaoHandicapOriginal() const { return m_halfDaxiaoHandicapOriginal; }
    void setHalfDaxiaoHandicapOriginal(std::optional<std::string> halfDaxiaoHandicapOriginal) { m_halfDaxiaoHandicapOriginal = std::move(halfDaxiaoHandicapOriginal); }
    const std::optional<std::string>& halfRangFenHandicapOriginal() const { return m_halfRangFenHandicapOriginal; }
    void setHalfRangFenHandicapOriginal(std::optional<std::string> halfRangFenHandicapOriginal) { m_halfRangFenHandicapOriginal = std::move(halfRangFenHandicapOriginal); }
    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }
    // Seconds since 1970, taken without the eight-hour shift.
    const std::optional<kit::Date>& updateTime() const { return m_updateTime; }
    void setUpdateTime(std::optional<kit::Date> updateTime) { m_updateTime = std::move(updateTime); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // A line or odds value: a text as it is, a number as its plain decimal text; none for anything else.
    static std::optional<std::string> lineText(const kit::JsonValue& dictionary, std::string_view key);

    std::optional<std::string> m_id;
    std::optional<std::string> m_cornerHandicap;
    std::optional<std::string> m_cornerLowSp;
    std::optional<std::string> m_cornerUpSp;
    std::optional<std::string> m_daxiaoHandicap;
    std::optional<std::string> m_daxiaoLowSp;
    std::optional<std::string> m_daxiaoUpSp;
    std::optional<std::string> m_rangFenGuestSp;
    std::optional<std::string> m_rangFenHandicap;
    std::optional<std::string> m_rangfenHostSp;
    std::optional<std::string> m_halfCornerHandicap;
    std::optional<std::string> m_halfCornerLowSp;
    std::optional<std::string> m_halfCornerUpSp;
    std::optional<std::string> m_halfDaxiaoHandicap;
    std::optional<std::string> m_halfDaxiaoLowSp;
    std::optional<std::string> m_halfDaxiaoUpSp;
    std::optional<std::string> m_halfRangFenGuestSp;
    std::optional<std::string> m_halfRangFenHandicap;
    std::optional<std::string> m_halfRangfenHostSp;
    std::optional<std::string> m_hostWinSp;
    std::optional<std::string> m_tieSp;
    std::optional<std::string> m_guestWinSp;
    std::optional<std::string> m_rangFenHandicapOriginal;
    std::optional<std::string> m_daxiaoHandicapOriginal;
    std::optional<std::string> m_cornerHandicapOriginal;
    std::optional<std::string> m_halfCornerHandicapOriginal;
    std::optional<std::string> m_halfDaxiaoHandicapOriginal;
    std::optional<std::string> m_halfRangFenHandicapOriginal;
    std::optional<std::string> m_raceId;
    std::optional<kit::Date> m_updateTime;

private:
    using TextField = std::optional<std::string> ResPanKou::*;
    struct Market {
        const char* line;
        bool withPlus;
        TextField display;
        TextField original;
        const char* firstOdds;
        TextField first;
        const char* secondOdds;
        TextField second;
    };

    static void readLine(const kit::JsonValue& dictionary, std::string_view key, bool withPlus, const std::string& empty,
        std::optional<std::string>& display, std::optional<std::string>& original);
    static void readOdds(const kit::JsonValue& dictionary, std::string_view key, std::optional<std::string>& odds);
};
