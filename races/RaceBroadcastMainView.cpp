/*
 * Builds a light grey page whose single subview is stretched over the full bounds in each layout
 * pass, so lists put there fill it.
 */
#include "races/RaceBroadcastMainView.h"

#include "ui/ColorAdditional.h"

RaceBroadcastMainView::RaceBroadcastMainView()
    : m_bottomContentView(std::make_shared<kit::View>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    addSubview(m_bottomContentView);
}

void RaceBroadcastMainView::layoutSubviews()
{
    kit::View::layoutSubviews();
    m_bottomContentView->setFrame({ 0, 0, bounds().width(), bounds().height() });
}
