#pragma once

#include "ui/TipsPresentView.h"

// The card that invites a logged-out user to log in when they tap the focus filter: the tip card
// with its own icon, colours and texts. Its owner wires the close and bottom buttons. Main thread.
class FinalShotTipsView : public TipsPresentView {
public:
    FinalShotTipsView();
};
