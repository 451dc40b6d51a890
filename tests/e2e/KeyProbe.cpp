// A window of another program for end-to-end tests: it logs every key that reaches it,
// one name a line, so a test can tell that a system-wide hot key never arrived here.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {
class ProbeEdit : public QLineEdit {
public:
    explicit ProbeEdit(QFile& log) : m_log(log) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        m_log.write(QKeySequence(event->key()).toString().toUtf8() + '\n');
        m_log.flush();
        QLineEdit::keyPressEvent(event);
    }

private:
    QFile& m_log;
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
    ProbeEdit edit(log);
    edit.setWindowTitle(QStringLiteral("KeyProbe"));
    edit.setGeometry(900, 650, 300, 40);
    edit.show();
    return app.exec();
}
