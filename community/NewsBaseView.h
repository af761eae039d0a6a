#pragma once

#include "kit/ui/View.h"
#include "ui/DisplayText.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kit {
struct Date;
class ImageView;
class Label;
}
class LargeClickZoneButton;
class NewsImageView;
class ResNews;

// The body of a news post: the author's round avatar, name and time, the one-line title, the text,
// the picture grid and the arrow of the post's actions at the top right (hidden on the official
// account's posts). The host adds its targets to the arrow (actionButton) and to the transparent
// button over avatar and name (userInfoClickButton). Laid out by frames from the main screen's
// width; getViewHeight gives the height the post needs. Main thread.
class NewsBaseView : public kit::View {
public:
    // The user name of the service's own account, whose posts offer no actions.
    static constexpr const char* OfficialUserName = "VOdodu";

    explicit NewsBaseView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<LargeClickZoneButton>& userInfoClickButton() const { return m_userInfoClickButton; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<kit::Label>& detailLabel() const { return m_detailLabel; }
    const std::shared_ptr<LargeClickZoneButton>& actionButton() const { return m_actionButton; }
    const std::shared_ptr<NewsImageView>& newsImageView() const { return m_newsImageView; }

    const std::shared_ptr<ResNews>& news() const { return m_news; }
    // Fills every part from the post; a reused view keeps nothing of the last one.
    virtual void setNews(const std::shared_ptr<ResNews>&);
    virtual void doLayout();
    // Lays out and gives the height the post needs.
    virtual double getViewHeight();

    void layoutSubviews() override;

protected:
    // The bottom of what the post shows last: its pictures when it has any, else its text.
    double contentBottom() const;
    // How much of the post's text is shown (DisplayText): the post's page shows a long text whole,
    // a row of a feed no more than its few lines can hold.
    void setDetailLength(size_t characters) { m_detailLength = characters; }

private:
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::Label> m_detailLabel;
    std::shared_ptr<LargeClickZoneButton> m_actionButton;
    std::shared_ptr<NewsImageView> m_newsImageView;
    std::shared_ptr<LargeClickZoneButton> m_userInfoClickButton;
    std::shared_ptr<ResNews> m_news;
    size_t m_detailLength = DisplayText::ArticleLength;
};
