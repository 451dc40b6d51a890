#pragma once

#include <QString>
#include <functional>

class QWidget;

// The application's standard error box: a message box with the error's text.
void ShowErrorBox(QWidget* parent, const QString& message);

// Runs a handler; an error that leaves it is shown in the standard error box and the
// program goes on, the rest of that handler skipped. No exception crosses the event loop.
void RunReported(QWidget* parent, const std::function<void()>& handler);
