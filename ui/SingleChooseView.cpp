/*
 * Shows a list of texts in a panel, marks the chosen row and closes after a tap. The table calls
 * TableSource, which passes everything on to the view; m_dataSource supplies the rows and
 * m_chooseIndex says which one carries the mark. A tap stores the index, tells the delegate and
 * then starts the dismissal. preparePresent sets the panel up transparent at its resting place,
 * and an animated dismissal fades it out there.
 */
#include "ui/SingleChooseView.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/Window.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ViewPosition.h"

#include <algorithm>

namespace {

constexpr double RowHeight = 44;
constexpr double SingleChooseHeadHeight = 44;
constexpr double DefaultTopSpace = 44;
constexpr double SingleChooseMaximumHeightShare = 0.85;
constexpr double RowFontSize = 13;
constexpr double FadeDuration = 0.25;

}

// Passes the table's questions and taps on to the view that made it. It holds a plain reference,
// so it must not be called once that view is gone.
class SingleChooseView::TableSource : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit TableSource(SingleChooseView& owner)
        : m_owner(owner)
    {
    }
    long numberOfRowsInSection(kit::TableView& table, long section) override { return m_owner.numberOfRowsInSection(table, section); }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override { return m_owner.cellForRowAtIndexPath(table, indexPath); }
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override { m_owner.didSelectRowAtIndexPath(table, indexPath); }

private:
    SingleChooseView& m_owner;
};

SingleChooseView::SingleChooseView()
    : PresentTableChooseView(kit::TableViewStyle::Plain)
{
    build();
}

SingleChooseView::SingleChooseView(const kit::Rect& frame)
    : PresentTableChooseView(kit::TableViewStyle::Plain, frame)
{
    build();
}

SingleChooseView::~SingleChooseView() = default;

void SingleChooseView::build()
{
    m_tableSource = std::make_shared<TableSource>(*this);
    auto& table = tableView();
    table.registerClass<kit::TableViewCell>(CellIdentifier);
    table.setRowHeight(RowHeight);
    table.setDataSource(m_tableSource);
    table.setDelegate(m_tableSource);
    table.setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    table.setBackgroundColor(ColorAdditional::backgroundGrayColor());
    headView().setHidden(true);
    m_textNormalColor = ColorAdditional::textGrayColor();
    m_textSelectedColor = ColorAdditional::textGreenColor();
    m_topSpace = DefaultTopSpace;
}

long SingleChooseView::numberOfRowsInSection(kit::TableView&, long) const
{
    return static_cast<long>(m_dataSource.size());
}

std::shared_ptr<kit::TableViewCell> SingleChooseView::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(CellIdentifier, indexPath);
    cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(RowFontSize));
    cell->setBackgroundColor(kit::Color::whiteColor());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto row = static_cast<size_t>(indexPath.row);
    // A row outside the data gets no text instead of reading past the end of the list.
    cell->textLabel()->setText(row < m_dataSource.size() ? std::optional(m_dataSource[row]) : std::nullopt);
    cell->setLayoutMargins({});
    cell->setSeparatorInset({});
    // Cells are reused, so the mark is set or cleared for each row handed out. An m_chooseIndex
    // that matches no row leaves the list unmarked.
    cellDidSelected(*cell, indexPath.row == m_chooseIndex);
    return cell;
}

void SingleChooseView::cellDidSelected(kit::TableViewCell& cell, bool chosen) const
{
    if (chosen) {
        cell.setAccessoryView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("Checkmark")));
        cell.textLabel()->setTextColor(m_textSelectedColor);
    } else {
        cell.setAccessoryView(nullptr);
        cell.textLabel()->setTextColor(m_textNormalColor);
    }
}

void SingleChooseView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Stored before the delegate is called, so that the delegate finds the new choice in the view
    // it is given.
    m_chooseIndex = indexPath.row;
    if (auto d = delegate())
        d->presentChooseViewDidChose(*this);
    dismissAnimated(true);
}

double SingleChooseView::headViewHeight() const
{
    return SingleChooseHeadHeight;
}

kit::Size SingleChooseView::chooseViewSize() const
{
    // Counts the rows alone; contentFrame adds the head strip.
    return { contentView().frame().width(), static_cast<double>(m_dataSource.size()) * RowHeight };
}

kit::Rect SingleChooseView::contentFrame() const
{
    // In a frame 600 high the limit is 510. Five rows need 5 * 44 + 44 = 264 and fit; twelve need
    // 572 and are cut to 510, which leaves the table 466 to scroll in.
    double height = std::min(SingleChooseMaximumHeightShare * frame().height(), static_cast<double>(m_dataSource.size()) * RowHeight + SingleChooseHeadHeight);
    return { 0, m_topSpace, frame().width(), height };
}

void SingleChooseView::layoutSubviews()
{
    // Runs first because the panel's frame is read next; the table and head frames set here then
    // replace those of the base class. The head strip takes the bottom 44 points, the table the
    // rest.
    PresentTableChooseView::layoutSubviews();
    kit::Rect panel = contentView().frame();
    tableView().setFrame({ 0, 0, panel.width(), panel.height() - SingleChooseHeadHeight });
    headView().setFrame({ 0, panel.height() - SingleChooseHeadHeight, panel.width(), SingleChooseHeadHeight });
}

void SingleChooseView::preparePresent(kit::View* inView)
{
    auto self = sharedView();
    if (inView)
        inView->addSubview(self);
    else if (auto window = kit::Window::keyWindow())
        window->addSubview(self);
    // Forces the layout now, so that the panel has its size before it is moved and made
    // transparent.
    setNeedsLayout();
    layoutIfNeeded();
    ViewPosition::moveOriginToPointY(contentView(), m_topSpace);
    contentView().setAlpha(0);
}

void SingleChooseView::dismissAnimated(bool animated, Handler animation, Handler completion)
{
    if (!animated) {
        BasePresentView::dismissAnimated(false, std::move(animation), std::move(completion));
        return;
    }
    // The view counts as no longer presented from the start of the fade, not from its end.
    setIsPresented(false);
    // The completion block holds this pointer, so the view outlives the fade even if its other
    // owners let go of it meanwhile.
    auto self = std::static_pointer_cast<SingleChooseView>(sharedView());
    kit::View::animate(
        FadeDuration,
        [this, animation = std::move(animation)] {
            glassColorView().setAlpha(0);
            ViewPosition::moveOriginToPointY(contentView(), m_topSpace);
            contentView().setAlpha(0);
            if (animation)
                animation();
        },
        [self, completion = std::move(completion)](bool) {
            if (completion)
                completion();
            // Comes after the caller's completion, which therefore runs before the dismissal is
            // finished.
            self->finishDismissal();
        });
}
