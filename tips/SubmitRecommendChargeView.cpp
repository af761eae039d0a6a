/*
 * Shows the charge switch and the price field as a small table that takes its state from the
 * section. TableSource reads m_isFree for the row count and the switch, and leaves the price row
 * it hands out in m_inputCell. priceText and textFieldChanged then work on that row. Each edit of
 * the price ends in a NotificationIsChargeFinish post, while setIsFree only stores the flag and
 * reloads.
 */
#include "tips/SubmitRecommendChargeView.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/SettingSwitchTableViewCell.h"

namespace {

constexpr double SubmitRecommendChargeRowHeight = 44;
constexpr double SubmitRecommendChargeLineHeight = 0.5;
constexpr double SwitchLeftMargin = 10;
constexpr double TitleFontSize = 13;
constexpr int64_t LeastPrice = 10;
constexpr const char* CaptionKey = "race_recommend_charge_title";
constexpr const char* ChargeKey = "charge";

}

// The table's data source and delegate, owned by the section so the table's weak references to it
// live as long as the section.
class SubmitRecommendChargeView::TableSource : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit TableSource(SubmitRecommendChargeView& owner)
        : m_owner(owner)
    {
    }

    // Has to agree with getContentViewHeight: one row for 44 points, two for 88. The table does
    // not scroll, so a row beyond that height could not be reached.
    long numberOfRowsInSection(kit::TableView&, long) override { return m_owner.m_isFree ? 1 : 2; }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return SubmitRecommendChargeRowHeight; }

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override
    {
        std::shared_ptr<kit::TableViewCell> cell;
        if (indexPath.row == 0) {
            auto row = table.dequeueReusableCellWithIdentifier<SettingSwitchTableViewCell>(SwitchCellIdentifier, indexPath);
            row->setLeftMargin(SwitchLeftMargin);
            row->textLabel()->setText(kit::localizedString(ChargeKey));
            row->textLabel()->setFont(FontAdditional::defaultFontWithSize(TitleFontSize));
            row->textLabel()->setTextColor(ColorAdditional::textBlackColor());
            // On means charged, the opposite of m_isFree. Being set from the stored flag at each
            // reload, the switch falls back to the section's state whatever the user's tap left it
            // at.
            row->switchButton().setOn(!m_owner.m_isFree);
            row->setDelegate(m_owner.m_switchCellDelegate);
            cell = row;
        } else {
            auto row = table.dequeueReusableCellWithIdentifier<InputPriceTableViewCell>(PriceCellIdentifier, indexPath);
            // Remembers the row last handed out, so the price is read from the row the table is
            // using.
            m_owner.m_inputCell = row;
            cell = row;
        }
        cell->setSeparatorInset({});
        cell->setLayoutMargins({});
        cell->setBackgroundColor(kit::Color::whiteColor());
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setNeedsLayout();
        return cell;
    }

private:
    // A plain reference, since the section owns this object and a shared pointer back would keep
    // both alive.
    SubmitRecommendChargeView& m_owner;
};

SubmitRecommendChargeView::SubmitRecommendChargeView(const kit::Rect& frame)
    : HeaderFooterBaseView(frame)
    , m_tableView(std::make_shared<kit::TableView>(kit::TableViewStyle::Plain))
    , m_lineView(std::make_shared<kit::View>())
{
    headerTitleLabel().setText(kit::localizedString(CaptionKey));
    m_tableSource = std::make_shared<TableSource>(*this);
    // Both identifiers are registered before the source is connected, because
    // cellForRowAtIndexPath dequeues by them.
    m_tableView->registerClass<SettingSwitchTableViewCell>(SwitchCellIdentifier);
    m_tableView->registerClass<InputPriceTableViewCell>(PriceCellIdentifier);
    m_tableView->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    m_tableView->setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    m_tableView->setSeparatorInset({});
    m_tableView->setScrollEnabled(false);
    m_tableView->setDataSource(m_tableSource);
    m_tableView->setDelegate(m_tableSource);
    contentView().addSubview(m_tableView);
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    contentView().addSubview(m_lineView);
    // The callback holds a raw this, so the subscription must not outlast the section.
    m_observations.observe(kit::TextFieldTextDidChangeNotification, [this](const kit::Notification& n) { textFieldChanged(n); });
}

SubmitRecommendChargeView::~SubmitRecommendChargeView() = default;

void SubmitRecommendChargeView::setSwitchCellDelegate(std::weak_ptr<SettingSwitchTableViewCelllDelegate> delegate)
{
    m_switchCellDelegate = std::move(delegate);
    // The delegate reaches the switch row only while its cell is being filled, so a row already
    // shown needs the reload to get the new one.
    m_tableView->reloadData();
}

void SubmitRecommendChargeView::setIsFree(bool free)
{
    m_isFree = free;
    m_tableView->reloadData();
}

std::string SubmitRecommendChargeView::priceText() const
{
    // The price row stays in m_inputCell after a switch to free and may still hold text; testing
    // the flag keeps that text out of the result.
    if (m_isFree || !m_inputCell)
        return {};
    return m_inputCell->inputPriceView().textField().text();
}

void SubmitRecommendChargeView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    const kit::Rect content = contentView().bounds();
    m_tableView->setFrame(content);
    m_lineView->setFrame({ 0, 0, content.width(), SubmitRecommendChargeLineHeight });
}

double SubmitRecommendChargeView::getContentViewHeight() const
{
    return m_isFree ? SubmitRecommendChargeRowHeight : 2 * SubmitRecommendChargeRowHeight;
}

void SubmitRecommendChargeView::textFieldChanged(const kit::Notification& notification)
{
    // The notification comes from whichever field was edited, so the sender is compared with this
    // section's own field. Before the price row exists there is nothing to compare.
    if (!m_inputCell || notification.object != &m_inputCell->inputPriceView().textField())
        return;
    // The limit itself counts: 9 posts false and 10 posts true. The post is made at each edit, not
    // just when the answer changes.
    const bool reached = InputPriceView::integerValue(m_inputCell->inputPriceView().textField().text()) >= LeastPrice;
    kit::NotificationCenter::defaultCenter().post(NotificationIsChargeFinish, this, reached);
}
