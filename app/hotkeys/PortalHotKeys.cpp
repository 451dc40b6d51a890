/*
 * Obtains the four hot keys from the desktop portal over D-Bus, with shortcuts of the active
 * window standing in until that succeeds. claim() starts a chain of asynchronous calls, each begun
 * by the answer to the one before: CreateSession, BindShortcuts, ListShortcuts. request() files a
 * callback in m_requests under the object path its answer will come from, and response() takes it
 * out and runs it. Once the keys are bound, activated() turns the portal's signals into presses on
 * m_queue. A refusal while the session is made or the keys are bound ends in fallBack(), and
 * release() undoes whatever stage was reached.
 */
#include "app/hotkeys/PortalHotKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>

#include "common/Log.h"

// One entry of the portal's shortcut lists, a(sa{sv}): an identifier and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    // The order is the wire format, the identifier as s and then the properties as a{sv};
    // operator>> has to read them in the same order.
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The shortcuts' identifiers in the session, in claiming order as AllHotKeys.
constexpr std::array<const char*, AllHotKeys.size()> Ids{"cue-start", "cue-end", "edit", "continue"};

// The key of an identifier, or null.
const HotKey* keyOf(const QString& id)
{
    const auto found =
        std::find_if(Ids.begin(), Ids.end(), [&](const char* known) { return id == QLatin1String(known); });
    // The pointer leads into AllHotKeys itself, so a caller can get the key's index back by
    // subtraction, as readTriggers() does.
    return found == Ids.end() ? nullptr : &AllHotKeys[std::size_t(found - Ids.begin())];
}

// The portal's answers to a request.
constexpr uint Declined = 1;

// Unique within the connection, as the portal asks of request and session tokens.
QString nextToken()
{
    // Counts on across claims, so a token is not used again by a later session of the same run. In
    // the first claim the session takes cuewright1 and the request that creates it cuewright2.
    static int count = 0;
    return QStringLiteral("cuewright%1").arg(++count);
}

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

// Why the keys cannot go through the portal, from the error of a call to it.
QString reasonOf(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        return QStringLiteral(u"桌面没有提供门户服务（xdg-desktop-portal）");
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
        return QStringLiteral(
            u"桌面的门户不提供全局快捷键（GlobalShortcuts 接口），GNOME 43 和 sway 即是如此");
    default:
        return QStringLiteral(u"桌面的门户未能设置全局快捷键：%1").arg(error.message());
    }
}

}  // namespace

PortalHotKeys::PortalHotKeys()
{
    // Qt D-Bus can only pack a custom type into a call, or unpack it from an answer, once it is
    // registered. The list needs its own registration, as BindShortcuts sends a whole list.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotKeys::~PortalHotKeys()
{
    release();
}

std::vector<HotKey> PortalHotKeys::claim(QWidget* window, std::function<void(HotKey)> onPress)
{
    // Ends the earlier claim first, so that its pending answers and its session cannot mix with
    // the new one.
    release();
    m_queue.setTarget(window, onPress);
    // Acting while the window is active until the desktop has bound the keys, which may take a question
    // to the user.
    m_focus.claim(window, std::move(onPress));
    m_focusOnlyReason.clear();
    m_triggers = {};
    if (!bus().isConnected()) {
        // The focus shortcuts claimed above stay in force, so the keys still work in the window
        // although nothing was asked of the desktop.
        fallBack(QStringLiteral(u"没有 D-Bus 会话总线，也就没有桌面的门户服务"));
        return {};
    }
    request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), nextToken()}},
            [this](uint code, const QVariantMap& results) {
                if (code != 0)
                    return fallBack(code == Declined ? QStringLiteral(u"用户拒绝了全局快捷键")
                                                     : QStringLiteral(u"桌面的门户未能建立全局快捷键的会话"));
                const QVariant handle = results.value(QStringLiteral("session_handle"));
                // A string in the portal's answers so far, a path in its documentation.
                m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : handle.toString();
                // Binding needs the session's path, so it can start only from this answer.
                bind();
            });
    return {};  // the desktop may still decline; focusOnlyReason tells
}

void PortalHotKeys::bind()
{
    QList<PortalShortcut> shortcuts;
    // Ids and AllHotKeys are walked by the same index: entry 0 pairs cue-start with F9, its
    // description and F9 as the preferred trigger.
    for (std::size_t i = 0; i < AllHotKeys.size(); ++i)
        shortcuts << PortalShortcut{
            QString::fromLatin1(Ids[i]),
            {{QStringLiteral("description"), HotKeyDescription(AllHotKeys[i])},
             {QStringLiteral("preferred_trigger"), QString::fromLatin1(HotKeyName(AllHotKeys[i]))}}};
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {},
            [this](uint code, const QVariantMap& results) {
                if (code != 0)
                    return fallBack(code == Declined ? QStringLiteral(u"用户拒绝了全局快捷键")
                                                     : QStringLiteral(u"桌面的门户未能绑定全局快捷键"));
                m_bound = true;
                // The focus shortcuts are given up only now that the binding has succeeded; after
                // a refusal they go on serving the window.
                m_focus.release();
                readTriggers(results.value(QStringLiteral("shortcuts")));
                bus().connect(Service, DesktopPath, Interface, QStringLiteral("Activated"), this,
                              SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
                bus().connect(Service, DesktopPath, Interface, QStringLiteral("ShortcutsChanged"), this,
                              SLOT(shortcutsChanged(QDBusObjectPath, QDBusMessage)));
                // The desktop may have given other triggers than the preferred ones, or none.
                list();
            });
}

void PortalHotKeys::list()
{
    request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(m_session))}, {},
            [this](uint code, const QVariantMap& results) {
                // A refused listing changes nothing: the triggers read from the bind answer stay.
                if (code == 0)
                    readTriggers(results.value(QStringLiteral("shortcuts")));
            });
}

void PortalHotKeys::request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                            Answer answer)
{
    // The portal names the request object after the caller and a token of its choosing; listening on it
    // before calling leaves no gap for the answer to pass unheard.
    const QString token = nextToken();
    // The portal's rule for the path drops the leading colon of the caller's unique name and turns
    // its dots into underscores. A caller :1.42 with token cuewright2 listens on
    // /org/freedesktop/portal/desktop/request/1_42/cuewright2.
    QString sender = bus().baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path = QStringLiteral("%1/request/%2/%3").arg(DesktopPath, sender, token);
    bus().connect(Service, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                  this, SLOT(response(uint, QVariantMap)));
    m_requests[path] = std::move(answer);

    options.insert(QStringLiteral("handle_token"), token);
    // The options always go last, after the method's own arguments, and carry the token from which
    // the portal builds the same path.
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, DesktopPath, Interface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        // A successful reply says only that the call arrived; the outcome comes through
        // response(). On an error, erase() returns 0 if the request has already been answered or
        // dropped by release(), and the error is then ignored.
        if (!watcher->isError() || !m_requests.erase(path))
            return;
        fallBack(reasonOf(watcher->error()));
    });
}

void PortalHotKeys::response(uint code, const QVariantMap& results)
{
    // The path of the signal being handled tells which request it answers. One that release() has
    // dropped is no longer found and goes unheeded.
    const auto pending = m_requests.find(message().path());
    if (pending == m_requests.end())
        return;
    // Taken out of the map before it runs, because the answer may start the next request and so
    // change the map, as the answer to CreateSession does through bind().
    const Answer answer = std::move(pending->second);
    m_requests.erase(pending);
    bus().disconnect(Service, message().path(), QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
    answer(code, results);
}

void PortalHotKeys::readTriggers(const QVariant& shortcuts)
{
    // Without a list in the answer, as when the key is missing from the results, the triggers
    // known so far are kept.
    if (!shortcuts.canConvert<QDBusArgument>())
        return;
    // Unknown identifiers are skipped. For edit, keyOf() points at element 2 of AllHotKeys, so its
    // text goes to m_triggers[2]. A shortcut without a trigger description gets an empty text,
    // which trigger() shows as not set.
    for (const PortalShortcut& shortcut : qdbus_cast<QList<PortalShortcut>>(shortcuts)) {
        if (const HotKey* key = keyOf(shortcut.id))
            m_triggers[std::size_t(key - AllHotKeys.data())] =
                shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
    changed();
}

void PortalHotKeys::activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                              const QVariantMap&)
{
    if (!m_bound || session.path() != m_session)
        return;
    // The press goes through the queue rather than straight to the handler, so that it keeps its
    // place behind keys typed earlier. The portal's time stamp goes with it.
    if (const HotKey* key = keyOf(id))
        m_queue.post(*key, static_cast<unsigned long>(timestamp));
}

void PortalHotKeys::shortcutsChanged(const QDBusObjectPath& session, const QDBusMessage& message)
{
    // Argument 0 is the session and argument 1 the new list; the size is checked because at(1)
    // requires that element to exist.
    if (session.path() == m_session && message.arguments().size() > 1)
        readTriggers(message.arguments().at(1));
}

void PortalHotKeys::fallBack(const QString& reason)
{
    // Claims nothing itself: it counts on the focus shortcuts from claim(), which stay until
    // bind() succeeds. The reason is set before changed(), so that a listener asking for it gets
    // the new one.
    m_focusOnlyReason = reason;
    qCWarning(LogHotKeys).noquote() << "The hot keys act only while the window is active:" << reason;
    changed();
}

void PortalHotKeys::release()
{
    // Both ways to the handler are cut first, so that no press reaches it during the wait for the
    // session to close.
    m_focus.release();
    m_queue.setTarget(nullptr, {});
    for (const auto& [path, answer] : m_requests)
        bus().disconnect(Service, path, QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
    m_requests.clear();
    if (m_bound) {
        bus().disconnect(Service, DesktopPath, Interface, QStringLiteral("Activated"), this,
                         SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bus().disconnect(Service, DesktopPath, Interface, QStringLiteral("ShortcutsChanged"), this,
                         SLOT(shortcutsChanged(QDBusObjectPath, QDBusMessage)));
    }
    m_bound = false;
    // Tested apart from m_bound, since a session exists from the first answer on, even when the
    // user then declines the keys. The wait is limited to 2000 ms, so a silent portal cannot hold
    // up closing for longer.
    if (!m_session.isEmpty()) {
        // Waited for, since the window closes just before the program ends.
        bus().call(QDBusMessage::createMethodCall(Service, m_session,
                                                  QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")),
                   QDBus::Block, 2000);
        m_session.clear();
    }
}

QString PortalHotKeys::trigger(HotKey key) const
{
    // Until the desktop has bound the keys, the focus shortcuts act, and those answer to the keys'
    // own names.
    if (!m_bound)
        return GlobalHotKeys::trigger(key);
    const QString given =
        m_triggers[std::size_t(std::find(AllHotKeys.begin(), AllHotKeys.end(), key) - AllHotKeys.begin())];
    return given.isEmpty() ? QStringLiteral(u"未设置") : given;
}

QString PortalHotKeys::focusOnlyReason() const
{
    return m_focusOnlyReason;
}
