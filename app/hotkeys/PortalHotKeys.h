#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>
#include <array>
#include <map>

#include "app/hotkeys/FocusHotKeys.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "app/hotkeys/HotKeyQueue.h"

class QDBusMessage;

// The desktop portal's global shortcuts on the session bus: a session, the four keys bound in it, and their
// activations queued as the other platforms' presses are. Until the desktop has bound them, and for good
// where it has no such portal or the user declines, the keys act while a window of this program is active.
class PortalHotKeys final : public QObject, public GlobalHotKeys, protected QDBusContext {
    Q_OBJECT

public:
    PortalHotKeys();
    ~PortalHotKeys() override;

    std::vector<HotKey> claim(QWidget* window, std::function<void(HotKey)> onPress) override;
    void release() override;
    bool desktopGivesTriggers() const override { return true; }
    QString trigger(HotKey key) const override;
    QString focusOnlyReason() const override;

private slots:
    void response(uint code, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);
    void shortcutsChanged(const QDBusObjectPath& session, const QDBusMessage& message);

private:
    using Answer = std::function<void(uint code, const QVariantMap& results)>;

    // Calls a portal method whose answer comes later as a Response signal on a request object.
    void request(const QString& method, QList<QVariant> arguments, QVariantMap options, Answer answer);
    void bind();
    void list();
    void readTriggers(const QVariant& shortcuts);
    void fallBack(const QString& reason);

    FocusHotKeys m_focus;
    HotKeyQueue m_queue;
    QString m_session;
    // Pending requests by object path; a request of an earlier claim finds nothing here.
    std::map<QString, Answer> m_requests;
    std::array<QString, AllHotKeys.size()> m_triggers;
    QString m_focusOnlyReason;
    bool m_bound = false;
};
