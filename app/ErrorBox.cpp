#include "app/ErrorBox.h"

#include <QMessageBox>
#include <exception>

#include "common/Errors.h"

void ShowErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, QStringLiteral("Subwright"), message);
}

void RunReported(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Failure& error) {
        ShowErrorBox(parent, error.message());
    } catch (const std::exception& error) {
        ShowErrorBox(parent, QString::fromLocal8Bit(error.what()));
    }
}
