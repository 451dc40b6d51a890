/*
 * Builds the context menu once and afterwards only refreshes what its entries show. The
 * constructor adds the entries in their order on screen, and showState() copies the current keys,
 * speed and settings into them, on construction, each time the menu is about to open and after a
 * setting is chosen. The entries hold no settings of their own: a choice goes to the store or to
 * MarkSettings and is then read back from there.
 */
#include "app/VideoPanelMenu.h"

#include <QActionGroup>

#include "app/ErrorBox.h"
#include "app/TransportKeys.h"
#include "app/TransportKeysDialog.h"
#include "app/UndoKeys.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/MarkPlacement.h"
#include "capture/MarkSettings.h"
#include "player/MediaPlayer.h"
#include "style/KeptStyle.h"
#include "subtitles/TimingRules.h"

VideoPanelMenu::VideoPanelMenu(std::function<void()> openAnother, const UndoKeys& undo,
                               GlobalHotKeys* hotKeys, std::function<void(HotKey)> pressHotKey,
                               TransportKeys& transport, const MediaPlayer& player, MarkSettings& marks,
                               const StyleStore& store, QWidget* parent)
    : QMenu(parent), m_hotKeys(hotKeys), m_player(player), m_marks(marks), m_store(store)
{
    setObjectName(QStringLiteral("VideoPanelMenu"));
    addOpenAnotherEntry(std::move(openAnother));
    // These actions belong to the undo keys and are only shown here; adding an action to a widget
    // does not pass on its ownership.
    addActions({undo.undoEntry(), undo.redoEntry()});
    addSeparator();
    addHotKeyEntries(std::move(pressHotKey));
    addActions(transport.actions());
    addTransportKeysEntry(transport);
    addSeparator();
    m_speed = addAction(QString());  // shows the speed; the keys above change it
    m_speed->setEnabled(false);
    addSeparator();
    addMarkSettings(marks);
    addKeepStyleEntry();
    connect(this, &QMenu::aboutToShow, this, [this] { showState(); });
    // The hot key and speed entries were created with empty texts, so they need this first fill
    // even before the menu is opened.
    showState();
}

void VideoPanelMenu::addOpenAnotherEntry(std::function<void()> openAnother)
{
    QAction* entry = addAction(QStringLiteral(u"打开另一个视频…"));
    entry->setObjectName(QStringLiteral("OpenAnotherEntry"));
    connect(entry, &QAction::triggered, this, std::move(openAnother));
    addSeparator();
}

void VideoPanelMenu::addHotKeyEntries(std::function<void(HotKey)> pressHotKey)
{
    // The entries are appended in the order of AllHotKeys, and showState() relies on it: entry i
    // is labelled with key i.
    for (const HotKey key : AllHotKeys) {
        QAction* entry = addAction(QString());  // the trigger is shown as the desktop gives it
        connect(entry, &QAction::triggered, this, [pressHotKey, key] { pressHotKey(key); });
        m_hotKeyEntries << entry;
    }
    addSeparator();
}

void VideoPanelMenu::addTransportKeysEntry(TransportKeys& transport)
{
    m_transportKeys = addAction(QStringLiteral(u"设置播放控制键[&K]…"));
    connect(m_transportKeys, &QAction::triggered, this, [this, &transport] {
        // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
        // It keeps working on transport after this handler has returned, so transport has to
        // outlive it.
        auto* dialog = new TransportKeysDialog(transport, m_hotKeys, parentWidget());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

void VideoPanelMenu::addKeepStyleEntry()
{
    m_keepStyle = addAction(QStringLiteral(u"新文件沿用上次保存的样式[&S]"));
    m_keepStyle->setCheckable(true);
    connect(m_keepStyle, &QAction::triggered, this, [this](bool on) {
        // Qt has already flipped the check mark when triggered arrives, and passes the new state
        // as on. Reading the stored value back afterwards puts the mark right if storing it
        // failed.
        RunReported(parentWidget(), [this, on] { SetKeepStyle(m_store, on); });
        showState();
    });
}

void VideoPanelMenu::addMarkSettings(MarkSettings& marks)
{
    QMenu* reaction = addMenu(QStringLiteral(u"反应时间[&R]"));
    // An action group is exclusive by default, so checking one reaction time unchecks the one
    // before.
    auto* choices = new QActionGroup(this);
    for (const int milliseconds : ReactionTimeChoices) {
        QAction* choice = reaction->addAction(QStringLiteral(u"%1 毫秒").arg(milliseconds));
        choice->setCheckable(true);
        choice->setData(milliseconds);
        choices->addAction(choice);
        // The number is captured for storing, while the copy in the entry's data is what
        // showState() compares with the stored time.
        connect(choice, &QAction::triggered, this, [this, &marks, milliseconds] {
            RunReported(parentWidget(), [&marks, milliseconds] { marks.setReactionTime(milliseconds); });
            showState();
        });
        m_reactionTimes << choice;
    }
    m_snapToSpeech = addAction(QStringLiteral(u"标记对齐语音"));
    m_snapToSpeech->setCheckable(true);
    connect(m_snapToSpeech, &QAction::triggered, this, [this, &marks](bool on) {
        RunReported(parentWidget(), [&marks, on] { marks.setSnapToSpeech(on); });
        showState();
    });
    QMenu* profiles = addMenu(QStringLiteral(u"交付规范[&T]"));
    auto* profileChoices = new QActionGroup(this);
    std::vector<const TimingProfile*> profileList = {nullptr};
    // The entries keep these addresses, and showState() compares them with the chosen profile. The
    // profiles must therefore stay in place as long as the menu exists, and a copy of a profile
    // would not match.
    for (const TimingProfile& profile : TimingProfiles())
        profileList.push_back(&profile);
    for (const TimingProfile* profile : profileList) {
        QAction* choice =
            profiles->addAction(profile ? QString::fromUtf8(profile->label) : QStringLiteral(u"无"));
        choice->setCheckable(true);
        // Stored as an untyped pointer, which showState() has to ask for by exactly the same type.
        // For the first entry it is null, which equals the stored profile when none is chosen.
        choice->setData(QVariant::fromValue(static_cast<const void*>(profile)));
        profileChoices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, &marks, profile] {
            RunReported(parentWidget(), [&marks, profile] { marks.setTimingProfile(profile); });
            showState();
        });
        m_timingProfiles << choice;
    }
}

void VideoPanelMenu::showState()
{
    for (int i = 0; i < m_hotKeyEntries.size(); ++i) {
        const HotKey key = AllHotKeys[std::size_t(i)];
        // The remark is added only when there is a hot key object and it gives a reason; without
        // one the keys are shown by their plain names.
        const QString focusOnly = !m_hotKeys || m_hotKeys->focusOnlyReason().isEmpty()
                                      ? QString()
                                      : QStringLiteral(u"（仅本窗口活动时）");
        const QString trigger = m_hotKeys ? m_hotKeys->trigger(key) : QString::fromLatin1(HotKeyName(key));
        // Qt's menus set the text after a tab in the shortcut column. For HotKey::F9 held only
        // while the window is active this gives "本句起始时间", the tab, then "F9（仅本窗口活动时）".
        m_hotKeyEntries[i]->setText(
            QStringLiteral("%1\t%2%3").arg(HotKeyDescription(key), trigger, focusOnly));
    }
    m_keepStyle->setChecked(KeepStyle(m_store));
    // One decimal is shown, so a speed of 2 reads 2.0.
    m_speed->setText(QStringLiteral(u"当前速度：%1 倍").arg(m_player.speed(), 0, 'f', 1));
    // Each entry is checked by comparison with the stored time, so a stored time that is not among
    // the choices leaves them all unchecked.
    for (QAction* choice : m_reactionTimes)
        choice->setChecked(choice->data().toInt() == m_marks.reactionTime());
    m_snapToSpeech->setChecked(m_marks.snapToSpeech());
    for (QAction* choice : m_timingProfiles)
        choice->setChecked(choice->data().value<const void*>() == m_marks.timingProfile());
}
