#include "transactions/QZBusyButtons.h"

#include "foundation/MainUnit.h"

#include <QPushButton>

QZBusyButtons::QZBusyButtons()
{
    for (QPushButton *button : {MainForm->BitBtn20, MainForm->BitBtn21, MainForm->BitBtn22}) {
        buttons.append({button, button->isEnabled()});
        button->setEnabled(false);
    }
}

QZBusyButtons::~QZBusyButtons()
{
    for (const auto &[button, enabled] : std::as_const(buttons))
        if (button)
            button->setEnabled(enabled);
}
