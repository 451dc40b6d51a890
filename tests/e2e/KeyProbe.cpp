// A window of another program for end-to-end tests: it logs every key that reaches it,
// one name a line, so a test can tell that a system-wide hot key never arrived here.
// With --text it is a plain line edit that logs its text at each Return instead, the
// yardstick for what typing delivers to a program that reads its input at once.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {
class ProbeEdit : public QLineEdit {
public:
    ProbeEdit(QFile& log, bool logText) : m_log(log), m_logText(logText) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_logText) {
            log(QKeySequence(event->key()).toString());
        } else if (event->key() == Qt::Key_Return) {
            log(text());
            clear();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    void log(const QString& line)
    {
        m_log.write(line.toUtf8() + '\n');
        m_log.flush();
    }

    QFile& m_log;
    bool m_logText;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile log(QString::fromLocal8Bit(argv[1]));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    ProbeEdit edit(log, argc > 2 && qstrcmp(argv[2], "--text") == 0);
    edit.setWindowTitle(QStringLiteral("KeyProbe"));
    edit.setGeometry(900, 650, 300, 40);
    edit.show();
    return app.exec();
}
