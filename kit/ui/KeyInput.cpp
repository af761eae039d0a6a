#include "kit/ui/KeyInput.h"

#include "kit/ui/Keyboard.h"
#include "kit/ui/View.h"

namespace kit {

namespace {
bool g_handingOver = false;
}

KeyInput* KeyInput::current()
{
    return dynamic_cast<KeyInput*>(View::currentFirstResponder());
}

bool KeyInput::takeFirstResponder(View& view)
{
    bool was = g_handingOver;
    g_handingOver = true;
    bool taken = view.View::becomeFirstResponder();
    g_handingOver = was;
    return taken;
}

void KeyInput::keyboardWillBeUsed()
{
    if (!Keyboard::isShown())
        Keyboard::postShow();
}

void KeyInput::keyboardNoLongerUsed()
{
    if (!g_handingOver && Keyboard::isShown())
        Keyboard::postHide();
}

}
