#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class ImageView;
class Label;
class View;
}
class NotificationMessageContent;

// One notification: a round 25-pt icon, a blue one-line title beside it, the time at the right end,
// the text of any number of lines under them and a hairline closing the row. Laid out by frames
// computed from the main screen's width; the height is the text's + 55.5 pt. Main thread.
class NotificationMessageCell : public kit::TableViewCell {
public:
    explicit NotificationMessageCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~NotificationMessageCell() override;

    // Fills every subview; a reused row keeps nothing of its last message.
    void setContent(const NotificationMessageContent&);

    void doLayout();
    // Lays the row out and answers the hairline's bottom edge.
    double getCellHeight();
    void layoutSubviews() override;

    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<kit::Label>& detailLabel() const { return m_detailLabel; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }

private:
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<kit::Label> m_detailLabel;
    std::shared_ptr<kit::View> m_lineView;
};
