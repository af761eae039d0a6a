/*
 * Builds and places the titles above the odds history columns. Both constructors go through
 * initializator, which creates two pictures and four labels but fills only the clock and the time
 * title. The second picture and the first three labels are reached through the accessors and set
 * from outside. layoutSubviews repeats the row cell's column arithmetic so that each title stands
 * over its column.
 */
#include "detail/PanKouHistoryTableViewHeaderView.h"

#include "detail/PanKouHistoryTableViewCell.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr const char* ClockImage = "race_pankou_time";
constexpr double PanKouHistoryTableViewHeaderFontSize = 10;

// Takes the size from the caller because pictures and labels find theirs in different ways.
template<typename V>
void centreView(V& view, kit::Size size, double x, double width, double height)
{
    view.setFrame({ x + (width - size.width) / 2, (height - size.height) / 2, size.width, size.height });
}

}

PanKouHistoryTableViewHeaderView::PanKouHistoryTableViewHeaderView(std::string reuseIdentifier)
    : kit::TableViewHeaderFooterView(std::move(reuseIdentifier))
{
    initializator();
}

PanKouHistoryTableViewHeaderView::PanKouHistoryTableViewHeaderView(const kit::Rect& frame)
    : kit::TableViewHeaderFooterView(frame)
{
    initializator();
}

void PanKouHistoryTableViewHeaderView::initializator()
{
    contentView()->setBackgroundColor(ColorAdditional::analysisHeaderGrayColor());
    m_imageView1 = std::make_shared<kit::ImageView>(kit::Image::imageNamed(ClockImage));
    m_imageView2 = std::make_shared<kit::ImageView>();
    contentView()->addSubview(m_imageView1);
    contentView()->addSubview(m_imageView2);
    // Makes a label with the common font and colour and adds it to the content view, so the
    // members below only have to keep the pointer.
    auto label = [this] {
        auto made = std::make_shared<kit::Label>();
        made->setFont(FontAdditional::defaultFontWithSize(PanKouHistoryTableViewHeaderFontSize));
        made->setTextColor(ColorAdditional::textBlackColor());
        contentView()->addSubview(made);
        return made;
    };
    m_label1 = label();
    m_label2 = label();
    m_label3 = label();
    m_label4 = label();
    m_label4->setText(kit::localizedString("race_time"));
}

void PanKouHistoryTableViewHeaderView::layoutSubviews()
{
    kit::TableViewHeaderFooterView::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double h = contentView()->bounds().height();
    // The narrow width comes from the row cell, so a change there moves titles and rows together.
    // The formula for q must match the cell's as well.
    const double c = PanKouHistoryTableViewCell::narrowColumnWidth();
    const double q = (w - 2 * c) / 4;
    centreView(*m_imageView1, ImageViewAdditional::imageSize(*m_imageView1), 0, c, h);
    centreView(*m_imageView2, ImageViewAdditional::imageSize(*m_imageView2), c, c, h);
    const double columns[] = { 2 * c, 2 * c + q, 2 * c + 2 * q, 2 * c + 3 * q };
    kit::Label* labels[] = { m_label1.get(), m_label2.get(), m_label3.get(), m_label4.get() };
    for (size_t k = 0; k < 4; ++k) {
        // Fitted at every layout, since the titles may have been set after construction; the frame
        // size read below depends on it.
        labels[k]->sizeToFit();
        // The fourth title gets the rest of the width, as the row's time column does. With w = 320
        // and c = 40 it starts at 260 and is 60 wide.
        double width = k == 3 ? w - columns[k] : q;
        centreView(*labels[k], labels[k]->frame().size, columns[k], width, h);
    }
}
