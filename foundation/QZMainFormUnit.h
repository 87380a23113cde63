#pragma once

// The controller of the main window as a whole: prepares it for the logged-in agent,
// empties its controls and asks whether the program may close.
class QZMainForm
{
public:
    QZMainForm() = default;
    virtual ~QZMainForm() = default;

    // Caption, every control emptied, every tab loaded for the logged-in agent.
    void InitMainForm();
    void EmptyForm();
    // True when the program may close.
    bool DoExitApplication();
};

// Created when the program loads; lives until the process ends.
extern QZMainForm *mainFormCtl;
