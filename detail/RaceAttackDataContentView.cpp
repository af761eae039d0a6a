/*
 * Stacks four rows that set the host's attack figures against the guest's. The rows are created
 * once with their titles, and setAttackData refills them all from one record. Colour, percentage
 * mode and layout reach them through rows(), so a row left out of that list would get none of
 * these.
 */
#include "detail/RaceAttackDataContentView.h"

#include "kit/base/Localization.h"

namespace {

constexpr double BlockHeight = 135;

}

RaceAttackDataContentView::RaceAttackDataContentView()
    : RaceAttackDataContentView(kit::Rect {})
{
}

RaceAttackDataContentView::RaceAttackDataContentView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RaceAttackDataContentView::initializator()
{
    // Creates a titled row and adds it as a subview; the member keeps the pointer for later
    // updates.
    auto row = [this](const char* key) {
        auto made = std::make_shared<RaceAttackDataView>();
        made->setTitle(kit::localizedString(key));
        addSubview(made);
        return made;
    };
    m_shotOnView = row("race_detail_attact_shoton");
    m_shotOffView = row("race_detail_attact_shotoff");
    m_dAttackView = row("race_detail_attact_dattack");
    m_attackView = row("race_detail_attact_attack");
}

std::vector<RaceAttackDataView*> RaceAttackDataContentView::rows() const
{
    // The order here is the order from top to bottom.
    return { m_shotOnView.get(), m_shotOffView.get(), m_dAttackView.get(), m_attackView.get() };
}

void RaceAttackDataContentView::setAttackData(std::shared_ptr<ResAttack> attackData)
{
    m_attackData = std::move(attackData);
    // With no record the rows are given the figures of a default ResAttack, so those of an earlier
    // match do not stay on screen. It is declared outside the conditional so that the reference
    // below remains valid.
    ResAttack none;
    const ResAttack& data = m_attackData ? *m_attackData : none;
    m_shotOnView->setHostCount(data.hostShotOn(), data.guestShotOn());
    m_shotOffView->setHostCount(data.hostShotOff(), data.guestShotOff());
    m_dAttackView->setHostCount(data.hostDAttack(), data.guestDAttack());
    m_attackView->setHostCount(data.hostAttack(), data.guestAttack());
    setNeedsLayout();
}

void RaceAttackDataContentView::setTextColor(const kit::Color& color)
{
    m_textColor = color;
    // The qualified call names this class's own list, whatever a subclass may declare.
    for (auto* row : RaceAttackDataContentView::rows())
        row->setTextColor(color);
}

void RaceAttackDataContentView::setIsShowPercentage(bool isShowPercentage)
{
    m_isShowPercentage = isShowPercentage;
    for (auto* row : RaceAttackDataContentView::rows())
        row->setIsShowPercentage(isShowPercentage);
}

double RaceAttackDataContentView::getViewHeight() const
{
    // A fixed height that follows neither the data nor the bounds, so a change to RowHeight or to
    // the number of rows has to be matched in BlockHeight.
    return BlockHeight;
}

void RaceAttackDataContentView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double w = bounds().width();
    double y = 0;
    for (auto* row : rows()) {
        row->setFrame({ 0, y, w, RowHeight });
        row->setNeedsLayout();
        // The rows follow each other without gaps, at 0, 1, 2 and 3 times RowHeight.
        y += RowHeight;
    }
}
