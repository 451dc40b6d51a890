#pragma once

#include <QString>
#include <stdexcept>

// Every error our own code throws. Handlers catch it at their boundary and either
// report its text in the standard error box or drop it, as the handler requires.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text that should hold a number but does not.
class ConversionError : public Failure {
public:
    using Failure::Failure;
};

// A subtitle file that could not be written or read; the message names the file and the reason.
class FileError : public Failure {
public:
    FileError(const QString& path, const QString& message) : Failure(message), m_path(path) {}
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

#include <QLoggingCategory>
#include <functional>

// Shows an error's text to the user (the standard error box in the window; a recorder in tests).
using ErrorReport = std::function<void(const QString& message)>;

// Runs a handler; an error that leaves it is reported and the program goes on, the rest of that
// handler skipped.
inline void RunReported(const ErrorReport& report, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Failure& error) {
        report(error.message());
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    }
}

// Runs a handler whose errors are dropped on purpose, without a message on the screen; the log,
// in the subsystem's category, keeps what was dropped.
inline void RunDropped(const QLoggingCategory& category, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Failure& error) {
        qCInfo(category).noquote() << "dropped:" << error.message();
    } catch (const std::exception& error) {
        qCInfo(category).noquote() << "dropped:" << error.what();
    }
}
