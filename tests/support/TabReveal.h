#pragma once

class QWidget;

// Brings forward every tab page that holds the widget: only the page in front is laid out and
// shown.
void Reveal(QWidget *widget);
// Shows the widget's window large, in front and active, and its tab pages with Reveal.
void ShowInFront(QWidget *widget);
