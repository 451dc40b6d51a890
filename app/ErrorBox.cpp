/*
 * Logs an error's text and shows it in a modal box, directly or for a handler's errors.
 */
#include "app/ErrorBox.h"

#include <QMessageBox>

#include "common/Errors.h"
#include "common/Log.h"

void ShowErrorBox(QWidget* parent, const QString& message)
{
    // Logged first, since the box blocks until it is closed.
    qCWarning(LogApp).noquote() << message;
    QMessageBox::critical(parent, QStringLiteral("Subwright"), message);
}

void RunReported(QWidget* parent, const std::function<void()>& handler)
{
    RunReported([parent](const QString& message) { ShowErrorBox(parent, message); }, handler);
}
