/*
 * Turns one fixed table of keys into shortcut actions on the window, and each triggered action
 * into a call on the player or the capture cycle. The table and the list of actions run in
 * parallel, so a single index names the same entry in both and in every method that takes one. The
 * constructor fills the list; after that a key changes by writing its stored value and reading it
 * back into the action. Callers ask for a refusal before they set a key, because setting one
 * checks nothing.
 */
#include "app/TransportKeys.h"

#include <QAction>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/ErrorBox.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/CaptureCycle.h"
#include "player/MediaPlayer.h"
#include "style/StyleStore.h"

// The list is a function-local static: built at the first call and never moved, so references to
// its entries stay valid for as long as the window's actions use them. The unit of the number
// depends on the action: -10 is ten seconds back for a seek, but -1 is a tenth of normal speed for
// a speed step. An entry may hold several default keys, as the faster one does.
const QList<TransportKey>& TransportKeyTable()
{
    // Not Ctrl+Space for the pause: that key switches the input method on most Chinese systems. Not
    // Alt+Shift+Left/Right for the long seeks: openbox and LXDE send the window to another desktop there.
    static const QList<TransportKey> table = {
        {Transport::PauseResume,
         0,
         QStringLiteral(u"暂停/继续播放"),
         QStringLiteral("srtKeyPauseResume"),
         {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {Transport::Seek,
         -2,
         QStringLiteral(u"后退 2 秒"),
         QStringLiteral("srtKeyBack2"),
         {QKeySequence(Qt::ALT | Qt::Key_Left)}},
        {Transport::Seek,
         2,
         QStringLiteral(u"前进 2 秒"),
         QStringLiteral("srtKeyOn2"),
         {QKeySequence(Qt::ALT | Qt::Key_Right)}},
        {Transport::Seek,
         -10,
         QStringLiteral(u"后退 10 秒"),
         QStringLiteral("srtKeyBack10"),
         {QKeySequence(Qt::ALT | Qt::Key_Down)}},
        {Transport::Seek,
         10,
         QStringLiteral(u"前进 10 秒"),
         QStringLiteral("srtKeyOn10"),
         {QKeySequence(Qt::ALT | Qt::Key_Up)}},
        {Transport::StepSpeed,
         -1,
         QStringLiteral(u"减慢 0.1 倍"),
         QStringLiteral("srtKeySlower"),
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {Transport::StepSpeed,
         1,
         QStringLiteral(u"加快 0.1 倍"),
         QStringLiteral("srtKeyFaster"),
         {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}},
        {Transport::NormalSpeed,
         0,
         QStringLiteral(u"正常速度"),
         QStringLiteral("srtKeyNormalSpeed"),
         {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {Transport::CancelMarks,
         0,
         QStringLiteral(u"取消本句标记"),
         QStringLiteral("srtKeyCancelMarks"),
         {QKeySequence(Qt::Key_Escape)}},
    };
    return table;
}

// The window is the parent of this object and of every action, so all of them end with it. The
// player, the cycle and the store are kept as references and must live at least as long.
TransportKeys::TransportKeys(QWidget* window, MediaPlayer& player, CaptureCycle& cycle,
                             const StyleStore& store, std::function<void()> changed)
    : QObject(window), m_player(player), m_cycle(cycle), m_store(store), m_changed(std::move(changed))
{
    for (const TransportKey& key : TransportKeyTable()) {
        auto* action = new QAction(key.caption, window);
        action->setShortcutContext(Qt::WindowShortcut);
        // Capturing the entry by reference is sound because it lies in the static table, not in
        // the loop. The call is wrapped because a failing player throws, and an exception must not
        // travel out through Qt's signal delivery.
        connect(action, &QAction::triggered, this,
                [this, window, &key] { RunReported(window, [this, &key] { act(key); }); });
        window->addAction(action);
        m_actions << action;
        // Comes after the append, since read looks the action up by index; the last position is
        // the entry just added.
        read(m_actions.size() - 1);
    }
}

// Brings one action's shortcuts in line with the store. A value that gives no key leaves the
// table's defaults in place, so a missing setting needs no special case.
void TransportKeys::read(qsizetype index)
{
    const TransportKey& key = TransportKeyTable()[index];
    const QKeySequence own =
        QKeySequence::fromString(m_store.ReadStyleValue(key.settingName), QKeySequence::PortableText);
    // This replaces the whole list: a user's own key for the faster entry removes both Ctrl+= and
    // Ctrl++, not just the first.
    m_actions[index]->setShortcuts(own.isEmpty() ? key.keys : QList<QKeySequence>{own});
}

// The first reason found wins, so the order of the tests decides which message is shown. Nothing
// is changed here, which lets the dialog ask about default keys as well as about a key just
// pressed.
QString TransportKeys::refusal(qsizetype index, QKeyCombination key, GlobalHotKeys* hotKeys) const
{
    const QString name = QKeySequence(key).toString(QKeySequence::NativeText);
    // What the cue box and the cue list do with a key comes first: a shortcut would take it from them.
    static const QKeySequence::StandardKey editing[] = {QKeySequence::Copy,
                                                        QKeySequence::Cut,
                                                        QKeySequence::Paste,
                                                        QKeySequence::Undo,
                                                        QKeySequence::Redo,
                                                        QKeySequence::SelectAll,
                                                        QKeySequence::Deselect,
                                                        QKeySequence::Delete,
                                                        QKeySequence::Backspace,
                                                        QKeySequence::DeleteStartOfWord,
                                                        QKeySequence::DeleteEndOfWord,
                                                        QKeySequence::DeleteEndOfLine,
                                                        QKeySequence::DeleteCompleteLine,
                                                        QKeySequence::InsertParagraphSeparator,
                                                        QKeySequence::InsertLineSeparator,
                                                        QKeySequence::MoveToNextChar,
                                                        QKeySequence::MoveToPreviousChar,
                                                        QKeySequence::MoveToNextWord,
                                                        QKeySequence::MoveToPreviousWord,
                                                        QKeySequence::MoveToNextLine,
                                                        QKeySequence::MoveToPreviousLine,
                                                        QKeySequence::MoveToNextPage,
                                                        QKeySequence::MoveToPreviousPage,
                                                        QKeySequence::MoveToStartOfLine,
                                                        QKeySequence::MoveToEndOfLine,
                                                        QKeySequence::MoveToStartOfDocument,
                                                        QKeySequence::MoveToEndOfDocument,
                                                        QKeySequence::SelectNextChar,
                                                        QKeySequence::SelectPreviousChar,
                                                        QKeySequence::SelectNextWord,
                                                        QKeySequence::SelectPreviousWord,
                                                        QKeySequence::SelectNextLine,
                                                        QKeySequence::SelectPreviousLine,
                                                        QKeySequence::SelectStartOfLine,
                                                        QKeySequence::SelectEndOfLine,
                                                        QKeySequence::SelectStartOfDocument,
                                                        QKeySequence::SelectEndOfDocument};
    // Without Ctrl, Alt or Meta a character key types, and these keys move or edit in the boxes; the
    // function keys, Escape, Pause and the media keys do neither.
    static const Qt::Key textKeys[] = {Qt::Key_Tab,     Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Insert,
                                       Qt::Key_Delete,  Qt::Key_Home,    Qt::Key_End,       Qt::Key_Left,
                                       Qt::Key_Up,      Qt::Key_Right,   Qt::Key_Down,      Qt::Key_PageUp,
                                       Qt::Key_PageDown};
    // Shift is left out on purpose: Shift+A still types a letter and Shift+Left still selects, so
    // both count as plain.
    const bool plain =
        !(key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Qt numbers its character keys below Key_Escape and its special keys from there up. A or
    // Space is therefore refused by the comparison, Home by the list, while F5 passes both.
    // Alt+Left is not plain and goes on to the next tests.
    const bool typesText =
        plain && (key.key() < Qt::Key_Escape ||
                  std::find(std::begin(textKeys), std::end(textKeys), key.key()) != std::end(textKeys));
    // Enter commits the cue, and breaks a line of the cue list, with any modifier held.
    const bool commits = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Ctrl+Y redoes in the cue box and in the window, whatever the desktop's own redo key is.
    const bool redoes = key == QKeyCombination(Qt::CTRL | Qt::Key_Y);
    // The bindings are asked of Qt at run time because they differ between platforms, and one
    // standard action may have several.
    const bool editsText =
        commits || redoes ||
        std::any_of(std::begin(editing), std::end(editing), [&](QKeySequence::StandardKey standard) {
            return QKeySequence::keyBindings(standard).contains(QKeySequence(key));
        });
    if (typesText || editsText)
        return QStringLiteral(u"%1 用于输入和编辑文字，不能用作播放控制键。").arg(name);
    // Each hot key is compared as a bare key without modifiers, so the same key together with Ctrl
    // gets past this test.
    for (const HotKey hotKey : AllHotKeys)
        if (key == QKeyCombination(Qt::Key(QtKeyOf(hotKey))))
            return QStringLiteral(u"%1 已是热键（%2）。").arg(name, HotKeyDescription(hotKey));
    // The entry's own action is skipped, or its present key would be refused to itself. All
    // shortcuts of the others are searched, so a second default such as Ctrl++ is protected too.
    for (qsizetype other = 0; other < m_actions.size(); ++other)
        if (other != index && m_actions[other]->shortcuts().contains(QKeySequence(key)))
            return QStringLiteral(u"%1 已用于“%2”。").arg(name, TransportKeyTable()[other].caption);
    if (hotKeys && hotKeys->heldElsewhere(key))
        return QStringLiteral(u"%1 已被桌面或其他程序占用，按下时本程序收不到。").arg(name);
    return {};
}

// The value is written before the action is touched: if the store throws, the old shortcut stays
// in force and matches what is stored.
void TransportKeys::setKey(qsizetype index, QKeyCombination key)
{
    // Portable text is the form read parses; the native text used in messages can vary with
    // platform and language.
    m_store.WriteStyleValue(TransportKeyTable()[index].settingName,
                            QKeySequence(key).toString(QKeySequence::PortableText));
    read(index);
}

void TransportKeys::resetKey(qsizetype index)
{
    // With no key of the user's left, read gives the action the table's full list again, including
    // any second default.
    m_store.WriteStyleValue(TransportKeyTable()[index].settingName, QString());
    read(index);
}

// An exception from the player or the cycle leaves before the final callback, so the window is
// told only of actions that went through.
void TransportKeys::act(const TransportKey& key)
{
    switch (key.action) {
    case Transport::PauseResume:
        // Any state other than playing leads to play, not just a paused one.
        if (m_player.playState() == MediaPlayer::PlayStatePlaying)
            m_player.pause();
        else
            m_player.play();
        break;
    case Transport::Seek:
        // Only the lower end is limited here: at 1.2 seconds, going back 2 gives -0.8, which
        // becomes 0.
        m_player.setCurrentPosition(std::max(0.0, m_player.currentPosition() + key.by));
        break;
    case Transport::StepSpeed: {
        // Counting in whole tenths keeps rounding errors from adding up over many presses: 1.0
        // becomes 10, plus 1 is 11, and 1.1 is set. At 2.0 the sum of 21 is cut back to 20, so the
        // speed stays. A speed between steps is first rounded, so 1.25 counts as 13 and one step
        // slower gives 1.2.
        const long tenths = std::lround(m_player.speed() * 10) + key.by;
        m_player.setSpeed(static_cast<double>(std::clamp(tenths, long{SlowestSpeed}, long{FastestSpeed})) /
                          10);
        break;
    }
    case Transport::NormalSpeed:
        m_player.setSpeed(1);
        break;
    case Transport::CancelMarks:
        m_cycle.CancelMarks();
        break;
    }
    // Called without a test for emptiness, so the constructor must be given a callable function.
    m_changed();
}
