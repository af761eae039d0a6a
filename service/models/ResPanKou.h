/*
 * Keeps the odds texts of a match in one packed store and gives each a getter and a setter that
 * differ only in the index they pass. In a reading, the long keys are looked up together and their
 * values are written through a builder under the text field indexes. The virtual readTexts is
 * where ResPanKouLive adds its short keys after the long reading. Two numberings run side by side,
 * one for the JSON keys and one for the stored texts, and their orders differ, so a value has to
 * be carried from one to the other by name.
 */
#pragma once

#include "kit/base/CompactFields.h"
#include "service/models/BaseResponse.h"

#include <array>
#include <span>
#include <string_view>

// An odds record of a match: for each market (corner, over/under and handicap, each for the full
// match and the first half) the line and the odds of its two sides, and the win-draw-lose odds.
// Display lines are the averaged, signed form of the lines as sent; a market without a line holds
// the localized "empty" text in both.
//
// The texts are held sparsely in one packed block (a live row holds four of these records, most of
// their odds absent); getters return copies.
class ResPanKou : public ResponseModel<ResPanKou> {
public:
    // The result is a temporary made by this call, unlike the reference that updateTime() gives. A
    // pointer taken from it, as in id()->c_str(), is valid only to the end of that expression, so
    // keep the optional itself when the text is needed longer.
    std::optional<std::string> id() const { return m_texts.text(IdText); }
    // A setter changes this one object for everybody who holds it. Records from
    // ResPanKouLive::keptRecordWithDictionary are shared between rows with equal content, so
    // setting a text on one of those would show in the other rows and in later answers for the
    // same content.
    void setId(std::optional<std::string> id) { m_texts.set(IdText, id); }
    // In a record read by ResPanKouLive this text comes from "hcb" exactly as sent, or is the
    // "empty" text when the key gives no usable value. With "hcb" of 9.5 it reads "9.5", while
    // cornerHandicapOriginal() is not touched by that step.
    std::optional<std::string> cornerHandicap() const { return m_texts.text(CornerHandicapText); }
    void setCornerHandicap(std::optional<std::string> cornerHandicap) { m_texts.set(CornerHandicapText, cornerHandicap); }
    // The live form fills the low side from "hcbsp" and the up side from "gcbsp", and over/under
    // in the same way from "hdxsp" and "gdxsp". An odds key that is not found writes nothing
    // there, so callers must expect no value here, where a line would hold the "empty" text.
    std::optional<std::string> cornerLowSp() const { return m_texts.text(CornerLowSpText); }
    void setCornerLowSp(std::optional<std::string> cornerLowSp) { m_texts.set(CornerLowSpText, cornerLowSp); }
    std::optional<std::string> cornerUpSp() const { return m_texts.text(CornerUpSpText); }
    void setCornerUpSp(std::optional<std::string> cornerUpSp) { m_texts.set(CornerUpSpText, cornerUpSp); }
    std::optional<std::string> daxiaoHandicap() const { return m_texts.text(DaxiaoHandicapText); }
    void setDaxiaoHandicap(std::optional<std::string> daxiaoHandicap) { m_texts.set(DaxiaoHandicapText, daxiaoHandicap); }
    std::optional<std::string> daxiaoLowSp() const { return m_texts.text(DaxiaoLowSpText); }
    void setDaxiaoLowSp(std::optional<std::string> daxiaoLowSp) { m_texts.set(DaxiaoLowSpText, daxiaoLowSp); }
    std::optional<std::string> daxiaoUpSp() const { return m_texts.text(DaxiaoUpSpText); }
    void setDaxiaoUpSp(std::optional<std::string> daxiaoUpSp) { m_texts.set(DaxiaoUpSpText, daxiaoUpSp); }
    std::optional<std::string> rangFenGuestSp() const { return m_texts.text(RangFenGuestSpText); }
    void setRangFenGuestSp(std::optional<std::string> rangFenGuestSp) { m_texts.set(RangFenGuestSpText, rangFenGuestSp); }
    std::optional<std::string> rangFenHandicap() const { return m_texts.text(RangFenHandicapText); }
    void setRangFenHandicap(std::optional<std::string> rangFenHandicap) { m_texts.set(RangFenHandicapText, rangFenHandicap); }
    std::optional<std::string> rangfenHostSp() const { return m_texts.text(RangfenHostSpText); }
    void setRangfenHostSp(std::optional<std::string> rangfenHostSp) { m_texts.set(RangfenHostSpText, rangfenHostSp); }
    // The short keys of the live form do not write the half fields. The first-half line of a live
    // row is therefore found in cornerHandicap() of the row's second record, not here.
    std::optional<std::string> halfCornerHandicap() const { return m_texts.text(HalfCornerHandicapText); }
    void setHalfCornerHandicap(std::optional<std::string> halfCornerHandicap) { m_texts.set(HalfCornerHandicapText, halfCornerHandicap); }
    std::optional<std::string> halfCornerLowSp() const { return m_texts.text(HalfCornerLowSpText); }
    void setHalfCornerLowSp(std::optional<std::string> halfCornerLowSp) { m_texts.set(HalfCornerLowSpText, halfCornerLowSp); }
    std::optional<std::string> halfCornerUpSp() const { return m_texts.text(HalfCornerUpSpText); }
    void setHalfCornerUpSp(std::optional<std::string> halfCornerUpSp) { m_texts.set(HalfCornerUpSpText, halfCornerUpSp); }
    std::optional<std::string> halfDaxiaoHandicap() const { return m_texts.text(HalfDaxiaoHandicapText); }
    void setHalfDaxiaoHandicap(std::optional<std::string> halfDaxiaoHandicap) { m_texts.set(HalfDaxiaoHandicapText, halfDaxiaoHandicap); }
    std::optional<std::string> halfDaxiaoLowSp() const { return m_texts.text(HalfDaxiaoLowSpText); }
    void setHalfDaxiaoLowSp(std::optional<std::string> halfDaxiaoLowSp) { m_texts.set(HalfDaxiaoLowSpText, halfDaxiaoLowSp); }
    std::optional<std::string> halfDaxiaoUpSp() const { return m_texts.text(HalfDaxiaoUpSpText); }
    void setHalfDaxiaoUpSp(std::optional<std::string> halfDaxiaoUpSp) { m_texts.set(HalfDaxiaoUpSpText, halfDaxiaoUpSp); }
    std::optional<std::string> halfRangFenGuestSp() const { return m_texts.text(HalfRangFenGuestSpText); }
    void setHalfRangFenGuestSp(std::optional<std::string> halfRangFenGuestSp) { m_texts.set(HalfRangFenGuestSpText, halfRangFenGuestSp); }
    std::optional<std::string> halfRangFenHandicap() const { return m_texts.text(HalfRangFenHandicapText); }
    void setHalfRangFenHandicap(std::optional<std::string> halfRangFenHandicap) { m_texts.set(HalfRangFenHandicapText, halfRangFenHandicap); }
    std::optional<std::string> halfRangfenHostSp() const { return m_texts.text(HalfRangfenHostSpText); }
    void setHalfRangfenHostSp(std::optional<std::string> halfRangfenHostSp) { m_texts.set(HalfRangfenHostSpText, halfRangfenHostSp); }
    std::optional<std::string> hostWinSp() const { return m_texts.text(HostWinSpText); }
    void setHostWinSp(std::optional<std::string> hostWinSp) { m_texts.set(HostWinSpText, hostWinSp); }
    std::optional<std::string> tieSp() const { return m_texts.text(TieSpText); }
    void setTieSp(std::optional<std::string> tieSp) { m_texts.set(TieSpText, tieSp); }
    std::optional<std::string> guestWinSp() const { return m_texts.text(GuestWinSpText); }
    void setGuestWinSp(std::optional<std::string> guestWinSp) { m_texts.set(GuestWinSpText, guestWinSp); }
    // The original and the display line are separate stored texts: setting one does not recompute
    // the other. Code that changes a line by hand has to set both if they are to agree.
    std::optional<std::string> rangFenHandicapOriginal() const { return m_texts.text(RangFenHandicapOriginalText); }
    void setRangFenHandicapOriginal(std::optional<std::string> rangFenHandicapOriginal) { m_texts.set(RangFenHandicapOriginalText, rangFenHandicapOriginal); }
    std::optional<std::string> daxiaoHandicapOriginal() const { return m_texts.text(DaxiaoHandicapOriginalText); }
    void setDaxiaoHandicapOriginal(std::optional<std::string> daxiaoHandicapOriginal) { m_texts.set(DaxiaoHandicapOriginalText, daxiaoHandicapOriginal); }
    std::optional<std::string> cornerHandicapOriginal() const { return m_texts.text(CornerHandicapOriginalText); }
    void setCornerHandicapOriginal(std::optional<std::string> cornerHandicapOriginal) { m_texts.set(CornerHandicapOriginalText, cornerHandicapOriginal); }
    std::optional<std::string> halfCornerHandicapOriginal() const { return m_texts.text(HalfCornerHandicapOriginalText); }
    void setHalfCornerHandicapOriginal(std::optional<std::string> halfCornerHandicapOriginal) { m_texts.set(HalfCornerHandicapOriginalText, halfCornerHandicapOriginal); }
    std::optional<std::string> halfDaxiaoHandicapOriginal() const { return m_texts.text(HalfDaxiaoHandicapOriginalText); }
    void setHalfDaxiaoHandicapOriginal(std::optional<std::string> halfDaxiaoHandicapOriginal) { m_texts.set(HalfDaxiaoHandicapOriginalText, halfDaxiaoHandicapOriginal); }
    std::optional<std::string> halfRangFenHandicapOriginal() const { return m_texts.text(HalfRangFenHandicapOriginalText); }
    void setHalfRangFenHandicapOriginal(std::optional<std::string> halfRangFenHandicapOriginal) { m_texts.set(HalfRangFenHandicapOriginalText, halfRangFenHandicapOriginal); }
    std::optional<std::string> raceId() const { return m_texts.text(RaceIdText); }
    void setRaceId(std::optional<std::string> raceId) { m_texts.set(RaceIdText, raceId); }
    // Seconds since 1970, taken without the eight-hour shift.
    const std::optional<kit::Date>& updateTime() const { return m_updateTime; }
    void setUpdateTime(std::optional<kit::Date> updateTime) { m_updateTime = std::move(updateTime); }

protected:
    // The index of each text field in m_texts.
    enum TextField : size_t {
        IdText,
        CornerHandicapText,
        CornerLowSpText,
        CornerUpSpText,
        DaxiaoHandicapText,
        DaxiaoLowSpText,
        DaxiaoUpSpText,
        // The handicap texts are ordered guest, line, host, while their long keys run line, host,
        // guest. An offset from the line that fits one enum picks the wrong value in the other.
        RangFenGuestSpText,
        RangFenHandicapText,
        RangfenHostSpText,
        HalfCornerHandicapText,
        HalfCornerLowSpText,
        HalfCornerUpSpText,
        HalfDaxiaoHandicapText,
        HalfDaxiaoLowSpText,
        HalfDaxiaoUpSpText,
        HalfRangFenGuestSpText,
        HalfRangFenHandicapText,
        HalfRangfenHostSpText,
        HostWinSpText,
        TieSpText,
        GuestWinSpText,
        RangFenHandicapOriginalText,
        DaxiaoHandicapOriginalText,
        CornerHandicapOriginalText,
        HalfCornerHandicapOriginalText,
        HalfDaxiaoHandicapOriginalText,
        HalfRangFenHandicapOriginalText,
        RaceIdText,
        // Has to stay last: numbering starts at 0, so with RaceIdText at 28 this is 29, the number
        // of text fields.
        TextFieldCount,
    };
    // Stops the build when a new text field no longer fits the packed store, instead of letting an
    // index run past its capacity.
    static_assert(TextFieldCount <= kit::CompactFields::capacity);

public:
    // The keys of the long form, read in one pass over the record.
    enum LongKey : size_t {
        // Public, with the names below, because the lookup table in ResPanKouLive.cpp is built
        // outside the class. The short keys there start at LongKeyCount, so a key added here moves
        // them along without further change.
        IdKey,
        CornerHandicapKey,
        CornerLowSpKey,
        CornerUpSpKey,
        HalfCornerHandicapKey,
        HalfCornerLowSpKey,
        HalfCornerUpSpKey,
        DaxiaoHandicapKey,
        DaxiaoLowSpKey,
        DaxiaoUpSpKey,
        HalfDaxiaoHandicapKey,
        HalfDaxiaoLowSpKey,
        HalfDaxiaoUpSpKey,
        // Each market keeps its three keys together with the line first, since Market stores only
        // the line's position. Here the line is 13, the host odds 14 and the guest odds 15; a key
        // put between them would be read as one of the odds.
        RangfenHandicapKey,
        RangfenHostSpKey,
        RangfenGuestSpKey,
        HalfRangfenHandicapKey,
        HalfRangfenHostSpKey,
        HalfRangfenGuestSpKey,
        TieSpKey,
        HostSpKey,
        GuestSpKey,
        RaceIdKey,
        LongKeyCount,
    };
    // The names stand in LongKey order, because a value found for a name is fetched by the enum's
    // number: "daxiao_handicap" is entry 7, as is DaxiaoHandicapKey. A name too many fails to
    // compile, but one too few does not: the last entry becomes an empty name and the names after
    // the gap slip to the wrong keys. Change both lists together.
    static constexpr std::array<std::string_view, LongKeyCount> longKeyNames {
        "id",
        "corner_handicap",
        "corner_low_sp",
        "corner_up_sp",
        "half_corner_handicap",
        "half_corner_low_sp",
        "half_corner_up_sp",
        "daxiao_handicap",
        "daxiao_low_sp",
        "daxiao_up_sp",
        "half_daxiao_handicap",
        "half_daxiao_low_sp",
        "half_daxiao_up_sp",
        "rangfen_handicap",
        "rangfen_host_sp",
        "rangfen_guest_sp",
        "half_rangfen_handicap",
        "half_rangfen_host_sp",
        "half_rangfen_guest_sp",
        "tie_sp",
        "host_sp",
        "guest_sp",
        "race_id",
    };

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;
    // Reads this level's text fields into the one builder of a reading; every override runs its
    // base's first, so a later level's reading wins where two read one field.
    virtual void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&);

    // A line or odds value: a text as it is, a number as its plain decimal text; none for anything else.
    static std::optional<std::string> lineText(const kit::JsonValue& dictionary, std::string_view key);
    // Takes a slot of the found keys, which is null when the key was absent. The live reading
    // turns a none result into the "empty" text with value_or, so none must not be confused with a
    // text that is present but blank.
    static std::optional<std::string> lineText(const kit::JsonValue*);
    // The long form's reading, from its keys found in one pass (`found` in LongKey order); `empty`
    // is the localized "empty" text.
    static void readLongTexts(std::span<const kit::JsonValue* const, LongKeyCount> found, std::string_view empty, kit::CompactFields::Builder& texts);

    kit::CompactFields m_texts;
    // Held beside the packed block, since it is a date and not a text.
    std::optional<kit::Date> m_updateTime;

private:
    // Ties one market's keys to the text fields they fill. For the full-match corner market the
    // line is key 1, so its odds are keys 2 and 3, which belong to `first` and `second` in that
    // order. For the handicap the key after the line is the host's, so `first` has to be the host
    // field although the guest's comes earlier in TextField.
    struct Market {
        // The position of the line's key among the long keys; its two odds keys follow it.
        size_t line;
        bool withPlus;
        TextField display;
        TextField original;
        TextField first;
        TextField second;
    };

    // One value from the JSON serves two fields, the display form and the original, which is why
    // both are passed along with the "empty" text.
    static void readLine(const kit::JsonValue*, bool withPlus, std::string_view empty, kit::CompactFields::Builder& texts, TextField display,
        TextField original);
    // Gets no "empty" text, unlike readLine: that text belongs to lines, and odds may simply be
    // absent.
    static void readOdds(const kit::JsonValue*, kit::CompactFields::Builder& texts, TextField odds);
};
