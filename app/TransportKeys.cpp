/*
 * Turns one table of shortcuts into window actions that drive the player and the capture cycle.
 * The constructor makes an action per table row; triggering it passes that row to act(), which
 * does the work and then calls the changed callback. Errors from either end up in the standard
 * error box.
 */
#include "app/TransportKeys.h"

#include <QAction>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/ErrorBox.h"
#include "capture/CaptureCycle.h"
#include "player/MediaPlayer.h"

const QList<TransportKey>& TransportKeyTable()
{
    // Not Ctrl+Space for the pause: that key switches the input method on most Chinese systems.
    static const QList<TransportKey> table = {
        {Transport::PauseResume, 0, QStringLiteral(u"暂停/继续播放"), {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {Transport::Seek, -2, QStringLiteral(u"后退 2 秒"), {QKeySequence(Qt::ALT | Qt::Key_Left)}},
        {Transport::Seek, 2, QStringLiteral(u"前进 2 秒"), {QKeySequence(Qt::ALT | Qt::Key_Right)}},
        {Transport::Seek,
         -10,
         QStringLiteral(u"后退 10 秒"),
         {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left)}},
        {Transport::Seek,
         10,
         QStringLiteral(u"前进 10 秒"),
         {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right)}},
        {Transport::StepSpeed, -1, QStringLiteral(u"减慢 0.1 倍"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {Transport::StepSpeed,
         1,
         QStringLiteral(u"加快 0.1 倍"),
         {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}},
        {Transport::NormalSpeed, 0, QStringLiteral(u"正常速度"), {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {Transport::CancelMarks, 0, QStringLiteral(u"取消本句标记"), {QKeySequence(Qt::Key_Escape)}},
    };
    return table;
}

TransportKeys::TransportKeys(QWidget* window, MediaPlayer& player, CaptureCycle& cycle,
                             std::function<void()> changed)
    : QObject(window), m_player(player), m_cycle(cycle), m_changed(std::move(changed))
{
    for (const TransportKey& key : TransportKeyTable()) {
        auto* action = new QAction(key.caption, window);
        action->setShortcuts(key.keys);
        // The shortcut works while the window is active, whichever of its children has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // The row is captured by reference, which holds because the table is static and constant
        // and so outlives the actions.
        connect(action, &QAction::triggered, this,
                [this, window, &key] { RunReported(window, [this, &key] { act(key); }); });
        window->addAction(action);
        m_actions << action;
    }
}

void TransportKeys::act(const TransportKey& key)
{
    switch (key.action) {
    case Transport::PauseResume:
        // Every state other than playing, paused or not, leads to play().
        if (m_player.playState() == MediaPlayer::PlayStatePlaying)
            m_player.pause();
        else
            m_player.play();
        break;
    case Transport::Seek:
        // Going back 2 seconds from 1.5 gives -0.5, which becomes 0; the far end is not limited
        // here.
        m_player.setCurrentPosition(std::max(0.0, m_player.currentPosition() + key.by));
        break;
    case Transport::StepSpeed: {
        // Counting in whole tenths keeps repeated steps from piling up rounding errors: 1.1
        // becomes 11, one step up 12, set as 1.2. The speed limits are in tenths too.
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
    // Skipped when the action throws, as the exception leaves act() first. The callback must not
    // be empty.
    m_changed();
}
