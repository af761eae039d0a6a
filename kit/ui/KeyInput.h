#pragma once

#include "kit/ui/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace kit {

class View;
class Window;

// What a keyboard types into: the first responder, when it is a text input. Tests and the desktop
// host type through it (insertText with "\n" is the return key).
class KeyInput {
public:
    virtual bool hasText() const = 0;
    virtual void insertText(const std::string&) = 0;
    virtual void deleteBackward() = 0;
    // The editing shortcuts (the desktop host's Ctrl+A, C, X, V): select the whole text; the text
    // a copy takes, none with nothing selected or from a secure entry. A cut is a copy, then
    // deleteBackward; a paste is insertText.
    virtual void selectAll() = 0;
    virtual std::optional<std::string> selectedText() const = 0;

    // What the renderer draws of the editing, in the input's own drawing space (its bounds; a
    // scrolled text view's content): the caret at the insertion point while it shows (TextCaret;
    // none with text selected), and the highlight of the selected text, one rectangle a line.
    virtual std::optional<Rect> shownCaretRect() const = 0;
    virtual std::vector<Rect> selectionRects() const = 0;

    // The first responder as a text input; null when there is none or it takes no typing.
    static KeyInput* current();

    // Tab and Shift+Tab: editing moves to the next (or, backwards, the one before) of the text
    // inputs of the window that a finger could reach now (shown, able to edit, not covered by
    // another view where they are tapped), in reading order: top to bottom, then left to right,
    // wrapping around at the ends. It goes on from the window's control last used
    // (Window::lastUsedControl: a button tapped last counts, so Tab after it reaches the input after
    // the button, whether the button ended the editing or not) while that shows, else from the
    // input being edited; with neither it starts at the first (backwards, the last) such input of
    // the key window. False when no input takes over.
    static bool moveToNextInput(Window& keyWindow, bool backwards = false);

protected:
    ~KeyInput() = default;

    // Makes the input the first responder (View::becomeFirstResponder) and its window's control
    // last used. A text input that gives the role up meanwhile leaves the keyboard up for this one.
    static bool takeFirstResponder(View&);
    // Editing begins: the keyboard comes up (its notices are posted) unless it is up already.
    static void keyboardWillBeUsed();
    // Editing ends: the keyboard goes down unless another input is taking it over.
    static void keyboardNoLongerUsed();
};

}
