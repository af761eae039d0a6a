#pragma once

#include <string>

namespace kit {

class View;

// What a keyboard types into: the first responder, when it is a text input. Tests and the desktop
// host type through it (insertText with "\n" is the return key).
class KeyInput {
public:
    virtual bool hasText() const = 0;
    virtual void insertText(const std::string&) = 0;
    virtual void deleteBackward() = 0;

    // The first responder as a text input; null when there is none or it takes no typing.
    static KeyInput* current();

protected:
    ~KeyInput() = default;

    // Makes the input the first responder (View::becomeFirstResponder). A text input that gives
    // the role up meanwhile leaves the keyboard up for this one.
    static bool takeFirstResponder(View&);
    // Editing begins: the keyboard comes up (its notices are posted) unless it is up already.
    static void keyboardWillBeUsed();
    // Editing ends: the keyboard goes down unless another input is taking it over.
    static void keyboardNoLongerUsed();
};

}
