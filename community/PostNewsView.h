#pragma once

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class TapGestureRecognizer;
}
class CustomTextField;
class NewsChooseImageView;
class UIPlaceHolderTextView;

// The post editor's page on the grey background: a white bar with the title field (at most 20
// UTF-16 units, measured by the text an edit leaves), the text area with its placeholder 5 points
// below it (120 points high on the shortest phones, 150 elsewhere) and the photo strip under it,
// as wide as the page. A tap on the page ends editing, one on the text area starts it there. It
// does not scroll. Main thread.
class PostNewsView : public kit::View, public kit::TextFieldDelegate, public kit::GestureRecognizerDelegate {
public:
    static constexpr long TitleMaximumLength = 20;

    // A page that is the delegate of its own title field and tap.
    static std::shared_ptr<PostNewsView> create(const kit::Rect& frame = {});
    explicit PostNewsView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::View>& titileContentView() const { return m_titileContentView; }
    const std::shared_ptr<CustomTextField>& titleTextField() const { return m_titleTextField; }
    const std::shared_ptr<UIPlaceHolderTextView>& detailTextView() const { return m_detailTextView; }
    const std::shared_ptr<NewsChooseImageView>& chooseImageView() const { return m_chooseImageView; }

    void layoutSubviews() override;
    void hideKeyboard(kit::GestureRecognizer*);
    bool shouldChangeCharactersInRange(kit::TextField&, kit::TextRange range, const std::string& replacement) override;
    // The page's tap leaves the text area's touches to it.
    bool gestureRecognizerShouldReceiveTouch(kit::GestureRecognizer&, const kit::Touch&) override;

private:
    void placeSubviews();

    std::shared_ptr<kit::View> m_titileContentView;
    std::shared_ptr<CustomTextField> m_titleTextField;
    std::shared_ptr<UIPlaceHolderTextView> m_detailTextView;
    std::shared_ptr<NewsChooseImageView> m_chooseImageView;
    std::shared_ptr<kit::TapGestureRecognizer> m_tap;
};
