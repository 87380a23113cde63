/*
 * Disables the three transaction buttons while the object lives, then gives each back its own
 * earlier state.
 */
#include "transactions/QZBusyButtons.h"

#include "foundation/MainUnit.h"

#include <QPushButton>

QZBusyButtons::QZBusyButtons()
{
    for (QPushButton *button : {MainForm->BitBtn20, MainForm->BitBtn21, MainForm->BitBtn22}) {
        // WA_ForceDisabled is set only when the button itself was disabled, not when its page
        // greys it.
        buttons.append({button, button->testAttribute(Qt::WA_ForceDisabled)});
        button->setEnabled(false);
    }
}

QZBusyButtons::~QZBusyButtons()
{
    for (const auto &[button, disabled] : std::as_const(buttons))
        if (button)
            button->setEnabled(!disabled);
}
