/*
 * Shows errors in a modal box, which RunReported here hands as the reporter to the overload taking
 * a function.
 */
#include "app/ErrorBox.h"

#include <QMessageBox>

#include "common/Errors.h"

void ShowErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, QStringLiteral("Subwright"), message);
}

void RunReported(QWidget* parent, const std::function<void()>& handler)
{
    RunReported([parent](const QString& message) { ShowErrorBox(parent, message); }, handler);
}
