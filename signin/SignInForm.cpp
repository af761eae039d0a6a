/*
 * Stateless helpers that write a form's look straight into widgets the caller owns: a row's traits
 * and icon, and the main button's title and spinner. Nothing is remembered between calls, so the
 * caller passes both icon names or the resting title again each time.
 */
#include "signin/SignInForm.h"

#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TextField.h"
#include "ui/TextInputCell.h"

void SignInForm::configureRow(TextInputCell& cell, const std::shared_ptr<kit::TextFieldDelegate>& delegate, const RowStyle& style)
{
    cell.setBackgroundColor(kit::Color::whiteColor());
    cell.setSeparatorInset({});
    cell.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // A missing icon is written as null instead of being skipped, so a row that showed a picture
    // before loses it.
    cell.imageView()->setImage(style.icon ? kit::Image::imageNamed(*style.icon) : nullptr);
    auto& field = cell.textField();
    field.setPlaceholder(style.placeholder);
    field.setKeyboardType(style.keyboard);
    field.setReturnKeyType(style.returnKey);
    field.setSecureTextEntry(style.secure);
    field.setClearsOnBeginEditing(style.clearsOnBeginEditing);
    field.setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    field.setSpellCheckingType(kit::TextSpellCheckingType::No);
    field.setAutocapitalizationType(kit::TextAutocapitalizationType::None);
    field.setAutocorrectionType(kit::TextAutocorrectionType::No);
    field.setDelegate(delegate);
    cell.setNeedsLayout();
}

void SignInForm::setIcon(TextInputCell& cell, bool editing, const std::string& edited, const std::string& rest)
{
    // The flag alone does not pick the edited icon: a form may pass true for all its rows, and
    // those whose field is not being edited still get the resting one.
    cell.imageView()->setImage(kit::Image::imageNamed(editing && cell.textField().isEditing() ? edited : rest));
}

void SignInForm::setWaiting(kit::Button& button, kit::ActivityIndicatorView& spinner, bool waiting, const std::string& restingTitle)
{
    if (waiting) {
        spinner.startAnimating();
        button.setTitle(std::nullopt, kit::ControlStateNormal);
    } else {
        spinner.stopAnimating();
        button.setTitle(restingTitle, kit::ControlStateNormal);
    }
}
