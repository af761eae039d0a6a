#pragma once

#include "kit/ui/TextInputTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class ActivityIndicatorView;
class Button;
class TextFieldDelegate;
}
class TextInputCell;

// What the sign-in forms share about their rows and their main button. Main thread.
class SignInForm {
public:
    struct RowStyle {
        // The icon at rest; none for a row without one.
        std::optional<std::string> icon;
        // The placeholder text (already localized).
        std::string placeholder;
        kit::KeyboardType keyboard = kit::KeyboardType::Default;
        kit::ReturnKeyType returnKey = kit::ReturnKeyType::Default;
        bool secure = false;
        bool clearsOnBeginEditing = false;
    };

    // A form row: white, no separator inset, its field with a clear button while editing, no
    // spelling, capitals or corrections, and the form as the field's delegate.
    static void configureRow(TextInputCell&, const std::shared_ptr<kit::TextFieldDelegate>&, const RowStyle&);
    // The row's icon: `edited` while `editing` is true and its field is being edited, else `rest`.
    static void setIcon(TextInputCell&, bool editing, const std::string& edited, const std::string& rest);
    // The main button while a request runs: spinner running and no title; else the spinner stopped
    // and the resting title back.
    static void setWaiting(kit::Button&, kit::ActivityIndicatorView&, bool waiting, const std::string& restingTitle);
};
