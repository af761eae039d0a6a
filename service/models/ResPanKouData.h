/*
 * Groups the odds histories of a match by market, as lists that readDictionary fills and screens
 * or other callers read through the accessors. Handicap, over/under and corner each have a
 * full-match and a first-half list of one shared element type, while win-draw-lose has a single
 * list. Each list can be read, edited in place or replaced as a whole, independently of the
 * others.
 */
#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResCornerPanKouData.h"
#include "service/models/ResDaXiaoPanKouData.h"
#include "service/models/ResRangPanKouData.h"
#include "service/models/ResWinLosePanKouData.h"

// The odds history of a match ("sp" of the match detail): one list of snapshots per market, newest
// first as the service sends them.
class ResPanKouData : public ResponseModel<ResPanKouData> {
public:
    const ModelList<ResRangPanKouData>& rangPanKouData() const { return m_rangPanKouData; }
    // Gives the record's own list, not a copy, so changes through it are seen by every holder of
    // this record. A non-const record picks this overload even when the caller only reads.
    ModelList<ResRangPanKouData>& rangPanKouData() { return m_rangPanKouData; }
    // Takes the list by value and moves it in, so a caller that is done with its list can pass it
    // with std::move. References to elements obtained before the call should not be used after it.
    void setRangPanKouData(ModelList<ResRangPanKouData> rangPanKouData) { m_rangPanKouData = std::move(rangPanKouData); }
    const ModelList<ResRangPanKouData>& halfRangPanKouData() const { return m_halfRangPanKouData; }
    ModelList<ResRangPanKouData>& halfRangPanKouData() { return m_halfRangPanKouData; }
    void setHalfRangPanKouData(ModelList<ResRangPanKouData> halfRangPanKouData) { m_halfRangPanKouData = std::move(halfRangPanKouData); }
    const ModelList<ResDaXiaoPanKouData>& daXiaoPanKouData() const { return m_daXiaoPanKouData; }
    ModelList<ResDaXiaoPanKouData>& daXiaoPanKouData() { return m_daXiaoPanKouData; }
    void setDaXiaoPanKouData(ModelList<ResDaXiaoPanKouData> daXiaoPanKouData) { m_daXiaoPanKouData = std::move(daXiaoPanKouData); }
    const ModelList<ResDaXiaoPanKouData>& halfDaXiaoPanKouData() const { return m_halfDaXiaoPanKouData; }
    ModelList<ResDaXiaoPanKouData>& halfDaXiaoPanKouData() { return m_halfDaXiaoPanKouData; }
    void setHalfDaXiaoPanKouData(ModelList<ResDaXiaoPanKouData> halfDaXiaoPanKouData) { m_halfDaXiaoPanKouData = std::move(halfDaXiaoPanKouData); }
    const ModelList<ResCornerPanKouData>& cornerPanKouData() const { return m_cornerPanKouData; }
    ModelList<ResCornerPanKouData>& cornerPanKouData() { return m_cornerPanKouData; }
    void setCornerPanKouData(ModelList<ResCornerPanKouData> cornerPanKouData) { m_cornerPanKouData = std::move(cornerPanKouData); }
    const ModelList<ResCornerPanKouData>& halfCornerPanKouData() const { return m_halfCornerPanKouData; }
    ModelList<ResCornerPanKouData>& halfCornerPanKouData() { return m_halfCornerPanKouData; }
    void setHalfCornerPanKouData(ModelList<ResCornerPanKouData> halfCornerPanKouData) { m_halfCornerPanKouData = std::move(halfCornerPanKouData); }
    const ModelList<ResWinLosePanKouData>& winLosePanKouData() const { return m_winLosePanKouData; }
    ModelList<ResWinLosePanKouData>& winLosePanKouData() { return m_winLosePanKouData; }
    void setWinLosePanKouData(ModelList<ResWinLosePanKouData> winLosePanKouData) { m_winLosePanKouData = std::move(winLosePanKouData); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // Snapshots stay in the order of the answer, newest first, so the snapshot before the one at
    // position i is at i + 1.
    ModelList<ResRangPanKouData> m_rangPanKouData;
    ModelList<ResRangPanKouData> m_halfRangPanKouData;
    ModelList<ResDaXiaoPanKouData> m_daXiaoPanKouData;
    ModelList<ResDaXiaoPanKouData> m_halfDaXiaoPanKouData;
    ModelList<ResCornerPanKouData> m_cornerPanKouData;
    ModelList<ResCornerPanKouData> m_halfCornerPanKouData;
    ModelList<ResWinLosePanKouData> m_winLosePanKouData;
};
