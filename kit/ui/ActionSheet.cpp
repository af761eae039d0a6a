/*
 * Fills the button panel of its base class with a title and rows, lays them out along the bottom
 * edge and passes the panel's events on to a delegate. The constructor fixes the button indices by
 * the order in which it adds the rows, and layoutSubviews and firstOtherButtonIndex rely on that
 * order. The delegate is held weakly, so each tell method locks it for the call and does nothing
 * once it is gone.
 */
#include "kit/ui/ActionSheet.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
constexpr double Margin = 8;
constexpr double RowHeight = 44;
}

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : m_delegate(std::move(delegate))
    , m_titleLabel(std::make_shared<Label>())
{
    m_titleLabel->setFont(Font::systemFontOfSize(13));
    m_titleLabel->setTextColor(Color::grayColor());
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setText(std::move(title));
    panel().setBackgroundColor(std::nullopt);
    panel().addSubview(m_titleLabel);
    // The order of these three steps decides the indices: with a destructive button, two others
    // and a cancel button they are 0, 1 and 2, and 3.
    if (destructiveButtonTitle) {
        m_destructiveButtonIndex = addButtonWithTitle(std::move(*destructiveButtonTitle));
        buttonAtIndex(m_destructiveButtonIndex)->setTitleColor(Color::redColor(), ControlStateNormal);
    }
    for (auto& other : otherButtonTitles)
        addButtonWithTitle(std::move(other));
    if (cancelButtonTitle)
        setCancelButtonIndex(addButtonWithTitle(std::move(*cancelButtonTitle)));
}

ActionSheet::~ActionSheet() = default;

std::optional<std::string> ActionSheet::title() const
{
    return m_titleLabel->text();
}

long ActionSheet::firstOtherButtonIndex() const
{
    // m_destructiveButtonIndex is -1 without such a button, so the search starts at 0. With only a
    // destructive and a cancel button, first is 1, which is the cancel index, and the result is
    // -1.
    long first = m_destructiveButtonIndex == 0 ? 1 : 0;
    return first < numberOfButtons() && first != cancelButtonIndex() ? first : -1;
}

void ActionSheet::showInView(View* view)
{
    present(view ? view->window() : nullptr);
}

void ActionSheet::layoutSubviews()
{
    Rect b = bounds();
    double width = b.width() - 2 * Margin;
    double y = 0;
    bool hasTitle = m_titleLabel->text() && !m_titleLabel->text()->empty();
    m_titleLabel->setHidden(!hasTitle);
    if (hasTitle) {
        m_titleLabel->setFrame({ 0, 0, width, RowHeight });
        y = RowHeight;
    }
    const auto& all = buttons();
    for (size_t i = 0; i < all.size(); ++i) {
        // No gap when the cancel button is the first row, as there is nothing above to set it
        // apart from.
        if (static_cast<long>(i) == cancelButtonIndex() && i > 0)
            y += Margin;
        all[i]->setFrame({ 0, y, width, RowHeight });
        y += RowHeight;
    }
    // Comes last because y is now the total height. Title, destructive and cancel rows take 44 +
    // 44 + 8 + 44 = 140, so in a view 480 high the panel starts at 332 and ends 8 above the
    // bottom.
    panel().setFrame({ Margin, b.height() - Margin - y, width, y });
}

void ActionSheet::touchesEnded(const TouchSet& touches, const Event*)
{
    if (touches.empty() || !isVisible())
        return;
    Point p = touches.front()->locationInView(this);
    if (panel().frame().containsPoint(p))
        return;
    // The delegate may let go of the sheet while it is being told; this reference keeps it alive
    // for the dismissal after it.
    auto keep = sharedView();
    tellClicked(cancelButtonIndex());
    dismissWithClickedButtonIndex(cancelButtonIndex(), true);
}

void ActionSheet::tellClicked(long index)
{
    if (auto d = delegate())
        d->clickedButtonAtIndex(*this, index);
}

void ActionSheet::tellWillDismiss(long index)
{
    if (auto d = delegate())
        d->willDismissWithButtonIndex(*this, index);
}

void ActionSheet::tellDidDismiss(long index)
{
    if (auto d = delegate())
        d->didDismissWithButtonIndex(*this, index);
}

}
