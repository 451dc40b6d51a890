/*
 * Lists the transport keys, one row each, and applies a new key as soon as it is pressed; there is
 * nothing to confirm or cancel. A press travels from the key box to choose, which asks the
 * transport keys for a refusal and then has them store it. Boxes are always refilled from the
 * actions, so they show the key in force rather than the one tried.
 */
#include "app/TransportKeysDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/ErrorBox.h"
#include "app/TransportKeys.h"

namespace {

// Takes one key, not a sequence of up to four: each press is a choice of its own, made at once.
class OneKeyEdit : public QKeySequenceEdit {
public:
    OneKeyEdit(QWidget* parent, std::function<void(QKeyCombination)> pressed)
        : QKeySequenceEdit(parent), m_pressed(std::move(pressed))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base class records the press first. It may append to keys it already holds, so the
        // last one recorded is the one just pressed.
        QKeySequenceEdit::keyPressEvent(event);
        const QKeySequence recorded = keySequence();
        if (!recorded.isEmpty())
            m_pressed(recorded[recorded.count() - 1]);
    }

private:
    std::function<void(QKeyCombination)> m_pressed;
};

}  // namespace

TransportKeysDialog::TransportKeysDialog(TransportKeys& transport, GlobalHotKeys* hotKeys, QWidget* parent)
    : QDialog(parent), m_transport(transport), m_hotKeys(hotKeys)
{
    setWindowTitle(QStringLiteral(u"播放控制键"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral(u"点击按键框，再按下新的键："), this), 0, 0, 1, 3);
    const QList<TransportKey>& table = TransportKeyTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // The index is captured by value because the box calls back long after the loop has ended;
        // the same holds for the reset button.
        auto* box = new OneKeyEdit(this, [this, i](QKeyCombination key) { choose(i, key); });
        box->setObjectName(table[i].settingName);
        auto* label = new QLabel(table[i].caption, this);
        label->setBuddy(box);
        auto* reset = new QPushButton(QStringLiteral(u"默认"), this);
        reset->setObjectName(table[i].settingName + QStringLiteral("Default"));
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(reset, row, 2);
        m_boxes << box;
        // Needs the box already in the list, since showKey finds it there by index.
        showKey(i);
        connect(reset, &QPushButton::clicked, this, [this, i] { restoreDefault(i); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close carries the reject role in Qt, hence this signal. Keys already stored are not undone
    // by it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, grid->rowCount(), 0, 1, 3);
}

void TransportKeysDialog::choose(qsizetype index, QKeyCombination key)
{
    const QList<QKeySequence> current = m_transport.actions()[index]->shortcuts();
    // Compared with the whole list, not its first key: pressing Ctrl+= while the faster entry has
    // both defaults is a change, and leaves Ctrl+= as its only key.
    if (current != QList<QKeySequence>{QKeySequence(key)}) {
        const QString refusal = m_transport.refusal(index, key, m_hotKeys);
        if (refusal.isEmpty())
            RunReported(this, [this, index, key] { m_transport.setKey(index, key); });
        else
            QMessageBox::warning(this, windowTitle(), refusal);
    }
    // Also needed after a refusal, where the box still holds the rejected press.
    showKey(index);
}

void TransportKeysDialog::restoreDefault(qsizetype index)
{
    // The default may have become another entry's key meanwhile.
    for (const QKeySequence& key : TransportKeyTable()[index].keys) {
        // Every default is tested before anything is reset, because the reset brings them all back
        // together. Each is a single key press, so its first element is the whole key.
        const QString refusal = m_transport.refusal(index, key[0], m_hotKeys);
        if (!refusal.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), refusal);
            return;
        }
    }
    RunReported(this, [this, index] { m_transport.resetKey(index); });
    showKey(index);
}

void TransportKeysDialog::showKey(qsizetype index)
{
    // Only the first shortcut fits the box, so the faster entry shows Ctrl+= by default. Setting
    // it from here is no key press and does not lead back into choose.
    m_boxes[index]->setKeySequence(m_transport.actions()[index]->shortcut());
}
