/*
 * Builds a table of the requested style, clears its separator insets and layout margins, and hands
 * it to the base class as the content view; both constructors go through build.
 */
#include "ui/PresentTableChooseView.h"

#include "kit/ui/TableView.h"

PresentTableChooseView::PresentTableChooseView(kit::TableViewStyle style)
{
    build(style);
}

PresentTableChooseView::PresentTableChooseView(kit::TableViewStyle style, const kit::Rect& frame)
    : PresentChooseView(frame)
{
    build(style);
}

void PresentTableChooseView::build(kit::TableViewStyle style)
{
    m_tableView = std::make_shared<kit::TableView>(style);
    m_tableView->setSeparatorInset({});
    m_tableView->setLayoutMargins({});
    setChooseView(m_tableView);
}
