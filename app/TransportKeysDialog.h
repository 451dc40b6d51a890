#pragma once

#include <QDialog>
#include <QList>

class GlobalHotKeys;
class QKeySequenceEdit;
class TransportKeys;

// Lets the user give each transport key a key of their own: a key pressed in a row's box becomes that
// key at once and is stored; one that is taken is refused with a message and the box shows the key
// as it was.
class TransportKeysDialog : public QDialog {
    Q_OBJECT

public:
    // hotKeys, which may be null, is asked whether the desktop has taken a key.
    TransportKeysDialog(TransportKeys& transport, GlobalHotKeys* hotKeys, QWidget* parent);

    // In the order of the transport keys.
    const QList<QKeySequenceEdit*>& keyBoxes() const { return m_boxes; }

private:
    void choose(qsizetype index, QKeyCombination key);
    void restoreDefault(qsizetype index);
    void showKey(qsizetype index);

    TransportKeys& m_transport;
    GlobalHotKeys* m_hotKeys;
    QList<QKeySequenceEdit*> m_boxes;
};
