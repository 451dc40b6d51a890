#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers every message box that opens while it lives, after noting its text and default
// button: `answer` gets the box and clicks, types or closes it.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::function<void(QMessageBox*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible() || box == m_answering)
                    continue;
                texts << box->text();
                defaults << box->standardButton(box->defaultButton());
                m_answering = box;
                m_answer(box);
                m_answering = nullptr;
            }
        });
        m_timer.start();
    }

    // Enter takes the default button.
    static MessageBoxAnswerer pressEnter()
    {
        return MessageBoxAnswerer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    }

    QStringList texts;
    QList<QMessageBox::StandardButton> defaults;

private:
    std::function<void(QMessageBox*)> m_answer;
    QMessageBox* m_answering = nullptr;
    QTimer m_timer;
};
