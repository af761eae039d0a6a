#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class ImageView;
class Label;
}
class HNTextField;
class LargeClickZoneButton;

// The data centre's search bar. At rest a green cover with a centred magnifier and "search" (or
// the query of the search in force, setQuery) lies over a white field holding a search-type
// button and a text field; startEditingAnimation fades the cover away while its content slides
// left and starts typing, finishEditingAnimation brings the cover back. The bar has no delegate:
// the owner taps the cover, is the field's delegate and wires the type button. Main thread.
class SearchBarView : public kit::View {
public:
    explicit SearchBarView(const kit::Rect& frame = {});

    HNTextField& textField() const { return *m_textField; }
    LargeClickZoneButton& searchTypeButton() const { return *m_searchTypeButton; }
    kit::View& coverView() const { return *m_coverView; }
    kit::View& bgView() const { return *m_bgView; }
    kit::ImageView& iconImageView() const { return *m_iconImageView; }
    kit::View& imageContentView() const { return *m_imageContentView; }
    kit::ImageView& searchImageView() const { return *m_searchImageView; }
    kit::Label& searchLabel() const { return *m_searchLabel; }

    // The query of the search in force, which the cover shows in place of "search" (cut to the
    // cover's width) and the field starts editing with; none: no search is in force.
    const std::optional<std::string>& query() const { return m_query; }
    void setQuery(std::optional<std::string>);

    // Puts the query in force (none: clears the field) and makes the field the first responder,
    // then fades the cover out in 0.25 s and hides it.
    void startEditingAnimation();
    // Shows the cover again, fading it in over 0.25 s; leaves the field's text and editing as they are.
    void finishEditingAnimation();

    // Always re-centres the cover's content, also while the field is open.
    void layoutSubviews() override;

private:
    double centredContentX() const;

    std::shared_ptr<kit::View> m_bgView = std::make_shared<kit::View>();
    std::shared_ptr<HNTextField> m_textField;
    std::shared_ptr<LargeClickZoneButton> m_searchTypeButton;
    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::View> m_coverView = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_imageContentView = std::make_shared<kit::View>();
    std::shared_ptr<kit::ImageView> m_searchImageView;
    std::shared_ptr<kit::Label> m_searchLabel;
    std::optional<std::string> m_query;
};
