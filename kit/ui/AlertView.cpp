/*
 * Fills the button panel of its base class with two labels and the buttons, sizes the card to its
 * content and centres it. Changing a text asks for a new layout, since the card's height and the
 * place of its buttons follow from the texts. Events of the panel go to a weakly held delegate,
 * which is locked for each call and skipped once it is gone.
 */
#include "kit/ui/AlertView.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

#include <algorithm>

namespace kit {

namespace {
constexpr double Padding = 16;
constexpr double ButtonHeight = 44;
}

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message, std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : m_delegate(std::move(delegate))
    , m_titleLabel(std::make_shared<Label>())
    , m_messageLabel(std::make_shared<Label>())
{
    m_titleLabel->setFont(Font::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_messageLabel->setFont(Font::systemFontOfSize(13));
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    panel().addSubview(m_titleLabel);
    panel().addSubview(m_messageLabel);
    setTitle(std::move(title));
    setMessage(std::move(message));
    // Added before the others so that it gets index 0, wherever the layout then puts it.
    if (cancelButtonTitle)
        setCancelButtonIndex(addButtonWithTitle(std::move(*cancelButtonTitle)));
    for (auto& other : otherButtonTitles)
        addButtonWithTitle(std::move(other));
}

AlertView::~AlertView() = default;

std::optional<std::string> AlertView::title() const
{
    return m_titleLabel->text();
}

void AlertView::setTitle(std::optional<std::string> title)
{
    m_titleLabel->setText(std::move(title));
    setNeedsLayout();
}

std::optional<std::string> AlertView::message() const
{
    return m_messageLabel->text();
}

void AlertView::setMessage(std::optional<std::string> message)
{
    m_messageLabel->setText(std::move(message));
    setNeedsLayout();
}

long AlertView::firstOtherButtonIndex() const
{
    // With a cancel button at 0 the others start at 1; if it is the only button, 1 is not below
    // the count and the result is -1.
    long first = cancelButtonIndex() == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void AlertView::show()
{
    present(nullptr);
}

void AlertView::layoutSubviews()
{
    Rect b = bounds();
    double inner = Width - 2 * Padding;
    double y = Padding;
    // Title first, then message: y runs down the card. A label without text is hidden and takes
    // neither height nor gap.
    for (auto* label : { m_titleLabel.get(), m_messageLabel.get() }) {
        bool shows = label->text() && !label->text()->empty();
        label->setHidden(!shows);
        if (!shows)
            continue;
        // The width is fixed at 270 - 2 * 16 = 238, and the label answers with the height its text
        // needs.
        Size s = label->sizeThatFits({ inner, 0 });
        label->setFrame({ Padding, y, inner, s.height });
        y += s.height + 4;
    }
    // Takes back the 4 points of gap after the last label, leaving the full padding above the
    // buttons. One label 20 high: 16 + 20 + 4 = 40, then 12 more gives 52, which is 16 below the
    // label's end at 36.
    y += Padding - 4;
    const auto& all = buttons();
    bool sideBySide = all.size() == 2;
    for (size_t i = 0; i < all.size(); ++i) {
        // Two buttons share one row, each 135 wide, at x 0 and 135; otherwise each has a
        // full-width row.
        if (sideBySide)
            all[i]->setFrame({ static_cast<double>(i) * Width / 2, y, Width / 2, ButtonHeight });
        else
            all[i]->setFrame({ 0, y + static_cast<double>(i) * ButtonHeight, Width, ButtonHeight });
    }
    // A shared row counts once; three buttons add 132 and none adds nothing.
    double height = y + (sideBySide ? ButtonHeight : static_cast<double>(all.size()) * ButtonHeight);
    panel().setFrame({ (b.width() - Width) / 2, (b.height() - height) / 2, Width, height });
}

void AlertView::tellClicked(long index)
{
    if (auto d = delegate())
        d->clickedButtonAtIndex(*this, index);
}

void AlertView::tellWillDismiss(long index)
{
    if (auto d = delegate())
        d->willDismissWithButtonIndex(*this, index);
}

void AlertView::tellDidDismiss(long index)
{
    if (auto d = delegate())
        d->didDismissWithButtonIndex(*this, index);
}

}
