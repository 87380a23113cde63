#pragma once

class QWidget;

// Brings forward every tab page that holds the widget: only the page in front is laid out and
// shown.
void Reveal(QWidget *widget);
