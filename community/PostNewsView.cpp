/*
 * Stacks a title field, a text view and a picture strip into a form for writing a post. Instances
 * come from create, which finishes what the constructor cannot: making the view the delegate of
 * its title field and its tap recognizer. The constructor and the layout pass share one placement
 * routine. As delegate, the view turns away title edits that exceed the limit and keeps touches in
 * the text view from closing the keyboard.
 */
#include "community/PostNewsView.h"

#include "community/NewsChooseImageView.h"
#include "kit/base/Localization.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Touch.h"
#include "ui/ColorAdditional.h"
#include "ui/CustomTextField.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/TextInputRules.h"
#include "ui/UIPlaceHolderTextView.h"

namespace {

constexpr double TitleBarHeight = 44;
// 7 above, 30 for the field and 7 below fill the 44 of the title bar, so these three values change
// together.
constexpr double TitleFieldTop = 7;
constexpr double TitleFieldHeight = 30;
constexpr double PostNewsTextGap = 5;
constexpr double TextHeight = 150;
constexpr double ShortestTextHeight = 120;
constexpr double FontSize = 15;
constexpr const char* TitlePlaceholderKey = "add_news_title_placeholder";
constexpr const char* DetailPlaceholderKey = "add_news_detail_placeholder";

}

std::shared_ptr<PostNewsView> PostNewsView::create(const kit::Rect& frame)
{
    // The delegates are set from a shared pointer to the view, and none exists while its
    // constructor runs. A view made without this function has neither the title limit nor the
    // touch filter.
    auto view = std::make_shared<PostNewsView>(frame);
    view->m_titleTextField->setDelegate(std::static_pointer_cast<kit::TextFieldDelegate>(view));
    view->m_tap->setDelegate(std::static_pointer_cast<kit::GestureRecognizerDelegate>(view));
    return view;
}

PostNewsView::PostNewsView(const kit::Rect& frame)
    : kit::View(frame)
    , m_titileContentView(std::make_shared<kit::View>())
    , m_titleTextField(std::make_shared<CustomTextField>())
    , m_detailTextView(std::make_shared<UIPlaceHolderTextView>())
    , m_chooseImageView(std::make_shared<NewsChooseImageView>())
{
    setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_titileContentView->setBackgroundColor(kit::Color::whiteColor());
    addSubview(m_titileContentView);

    const auto font = FontAdditional::defaultFontWithSize(FontSize);
    m_titleTextField->setTextColor(ColorAdditional::textBlackColor());
    m_titleTextField->setFont(font);
    m_titleTextField->setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    m_titleTextField->setAttributedPlaceholder(kit::AttributedString(kit::localizedString(TitlePlaceholderKey),
        kit::TextAttributes { font, ColorAdditional::textFieldPlaceholderColor() }));
    m_titileContentView->addSubview(m_titleTextField);

    m_detailTextView->setBackgroundColor(kit::Color::whiteColor());
    m_detailTextView->setTextColor(ColorAdditional::textBlackColor());
    m_detailTextView->setFont(font);
    m_detailTextView->setPlaceholder(kit::localizedString(DetailPlaceholderKey));
    m_detailTextView->setPlaceholderColor(ColorAdditional::textFieldPlaceholderColor());
    m_detailTextView->setPlaceholderFont(font);
    addSubview(m_detailTextView);

    addSubview(m_chooseImageView);

    // The text view is measured at its first layout, so it gets its frame now.
    placeSubviews();

    m_tap = std::make_shared<kit::TapGestureRecognizer>();
    m_tap->addTarget(this, KIT_ACTION(&PostNewsView::hideKeyboard));
    addGestureRecognizer(m_tap);
    setUserInteractionEnabled(true);
}

void PostNewsView::layoutSubviews()
{
    kit::View::layoutSubviews();
    placeSubviews();
    // The strip's cells and its height change together.
    m_chooseImageView->setNeedsLayout();
}

// Runs from top to bottom, since the strip starts where the text view ends. The text view starts
// at 44 + 5 = 49, so the strip starts at 199 with the usual text height and at 169 on the shortest
// screens.
void PostNewsView::placeSubviews()
{
    const double width = bounds().width();
    m_titileContentView->setFrame({ 0, 0, width, TitleBarHeight });
    m_titleTextField->setFrame({ 0, TitleFieldTop, width, TitleFieldHeight });
    const double textHeight = ScreenSize::isShortest() ? ShortestTextHeight : TextHeight;
    m_detailTextView->setFrame({ 0, TitleBarHeight + PostNewsTextGap, width, textHeight });
    // The strip reports its own height, so it has to be placed again whenever that height changes.
    m_chooseImageView->setFrame({ 0, m_detailTextView->frame().maxY(), width, m_chooseImageView->getViewHeight() });
}

void PostNewsView::hideKeyboard(kit::GestureRecognizer*)
{
    // Applies to whichever field inside this view is being edited, so the tap need not know which
    // one has the keyboard.
    endEditing(true);
}

bool PostNewsView::gestureRecognizerShouldReceiveTouch(kit::GestureRecognizer&, const kit::Touch& touch)
{
    auto touched = touch.view();
    // A touch in the text view, or in a view inside it, is refused, so tapping there to move the
    // cursor does not end editing. A touch without a view is let through.
    return !touched || !touched->isDescendantOfView(m_detailTextView.get());
}

bool PostNewsView::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range, const std::string& replacement)
{
    // Asked before the edit is applied, so the check works from the old text, the range to be
    // replaced and the new characters. A false answer leaves the title as it was.
    return TextInputRules::isWithinLimit(field.text(), range, replacement, TitleMaximumLength);
}
