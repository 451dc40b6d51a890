#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>
#include <QAbstractNativeEventFilter>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "KeyRecorder.h"
#include "OtherXClient.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "support/QtPrint.h"

namespace {

const QStringList AllNames{"F9", "F10", "F7", "F8"};

// A generous deadline for events to come back from the X server; not a measure of anything.
bool arrives(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 20000);
}

// Real key presses through the X server's test extension, as from the keyboard, to whichever window has the
// focus.
bool press(const QStringList& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{"key"} + keys);
    if (!xdotool.waitForFinished(60000) || xdotool.exitStatus() != QProcess::NormalExit ||
        xdotool.exitCode() != 0) {
        ADD_FAILURE() << "xdotool key " << keys.join(' ').toStdString() << ": "
                      << xdotool.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The function-key events that get past the hot keys' filter on Qt's connection ("press F6", "release F6").
// Installed before the claim, so it runs after that filter.
class PassedKeyEvents : public QAbstractNativeEventFilter {
public:
    PassedKeyEvents() : m_symbols(xcb_key_symbols_alloc(qtConnection()))
    {
        qApp->installNativeEventFilter(this);
    }
    ~PassedKeyEvents() override { xcb_key_symbols_free(m_symbols); }

    QStringList seen;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const uint8_t type = static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const QString name = functionKeyName(m_symbols, static_cast<xcb_key_press_event_t*>(message)->detail);
        if (!name.isEmpty())
            seen << (type == XCB_KEY_PRESS ? "press " : "release ") + name;
        return false;
    }

private:
    xcb_key_symbols_t* m_symbols;
};

// Turns lock keys on for its lifetime.
class LocksOn {
public:
    explicit LocksOn(QStringList keys) : m_keys(std::move(keys)) { press(m_keys); }
    ~LocksOn() { press(m_keys); }

private:
    QStringList m_keys;
};

// What is written to standard error while it lives, caught at the file descriptor.
class StderrCapture {
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

int linesNaming(const QString& text, const QString& key)
{
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(key));
    int count = 0;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        count += line.contains(word) ? 1 : 0;
    return count;
}

class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        passed = std::make_unique<PassedKeyEvents>();
        // A top-level window of its own in this process holds the focus, away from the claiming window.
        focused.setWindowTitle(QStringLiteral("focused"));
        focused.show();
        focused.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&focused));
        focused.setFocus();
        hotKeys = CreateGlobalHotKeys();
    }

    std::vector<HotKey> claim()
    {
        return hotKeys->claim(&window, [this](HotKey key) { calls << HotKeyName(key); });
    }

    QWidget window;  // stands for the main window; never shown, like one that has lost the focus
    QLineEdit focused;
    KeyRecorder focusedKeys{&focused};
    std::unique_ptr<PassedKeyEvents> passed;
    std::unique_ptr<GlobalHotKeys> hotKeys;
    QStringList calls;
};

TEST_F(X11HotKeysTest, EachKeyReachesTheHandlerOncePerPressAndNotTheFocusedWindow)
{
    EXPECT_TRUE(claim().empty());
    for (const QString& key : AllNames) {
        ASSERT_TRUE(press({key}));
        ASSERT_TRUE(arrives([&] { return calls.contains(key); })) << key.toStdString();
    }
    // F6 is no hot key: once its release has passed, every earlier key event has been handled.
    ASSERT_TRUE(press({"F6"}));
    ASSERT_TRUE(arrives([this] { return passed->seen.contains("release F6"); }));
    EXPECT_EQ(calls, AllNames);
    EXPECT_EQ(focusedKeys.keys, QStringList{"F6"});
    // Neither the presses nor their releases went on to Qt's own key handling.
    EXPECT_EQ(passed->seen, (QStringList{"press F6", "release F6"}));
}

// Keys pressed while the program is busy arrive in one burst; a hot key must not overtake the keys
// typed before it, nor be overtaken by those after it.
TEST_F(X11HotKeysTest, PressesTakeEffectInOrderWithTheKeysAroundThem)
{
    hotKeys->claim(&window, [this](HotKey key) {
        calls << QString::fromLatin1(HotKeyName(key)) + ':' + focused.text();
    });
    // press() waits for xdotool without running the event loop, so every key waits unread meanwhile.
    ASSERT_TRUE(press({"a", "F9", "b", "F10", "c"}));
    ASSERT_TRUE(arrives([this] { return focused.text() == QStringLiteral("abc"); }))
        << focused.text().toStdString();
    EXPECT_EQ(calls, (QStringList{"F9:a", "F10:ab"}));
}

// Message boxes and dialogs block input to the window behind them, not its hot keys.
TEST_F(X11HotKeysTest, KeysActWhileAModalDialogIsOpen)
{
    claim();
    QDialog dialog;
    bool arrived = false;
    QTimer::singleShot(0, &dialog, [&] {
        arrived = QTest::qWaitForWindowActive(&dialog) && press({"F9"}) &&
                  arrives([this] { return !calls.isEmpty(); });
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(calls, QStringList{"F9"});
}

TEST_F(X11HotKeysTest, KeysActWhileAnotherProgramsWindowHasTheFocus)
{
    OtherXClient other;
    ASSERT_TRUE(other.connected());
    ASSERT_TRUE(other.focusOwnWindow());
    claim();
    for (const QString& key : AllNames) {
        ASSERT_TRUE(press({key}));
        ASSERT_TRUE(arrives([&] { return calls.contains(key); })) << key.toStdString();
    }
    // The server routes key events in order: once F6 has reached the other program, so had any hot key.
    ASSERT_TRUE(press({"F6"}));
    ASSERT_TRUE(arrives([&] { return other.keysPressed().contains("F6"); }));
    EXPECT_EQ(other.keysPressed(), QStringList{"F6"});
    EXPECT_EQ(calls, AllNames);
}

// Another program's window has the focus: a key sent to this program's own window would reach the filter even
// without a grab for its lock state.
TEST_F(X11HotKeysTest, KeysWorkWithNumLockAndCapsLockOn)
{
    const struct {
        QStringList locks;
        uint16_t mask;
    } cases[] = {
        {{"Num_Lock"}, XCB_MOD_MASK_2},
        {{"Caps_Lock"}, XCB_MOD_MASK_LOCK},
        {{"Num_Lock", "Caps_Lock"}, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
    };
    OtherXClient other;
    ASSERT_TRUE(other.connected());
    ASSERT_TRUE(other.focusOwnWindow());
    ASSERT_EQ(other.modifiers(), 0);
    claim();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locks.join('+').toStdString());
        calls.clear();
        {
            LocksOn locks(c.locks);
            ASSERT_EQ(other.modifiers(), c.mask);
            ASSERT_TRUE(press({"F9"}));
            ASSERT_TRUE(arrives([this] { return !calls.isEmpty(); }));
            // The server routes key events in order: once F6 has reached the window, so had F9, if at all.
            ASSERT_TRUE(press({"F6"}));
            ASSERT_TRUE(arrives([&] { return other.keysPressed().contains("F6"); }));
        }
        EXPECT_EQ(calls, QStringList{"F9"});
        EXPECT_EQ(other.keysPressed().count("F9"), 0);
        ASSERT_EQ(other.modifiers(), 0);
    }
}

TEST_F(X11HotKeysTest, KeysWithOtherModifiersStayWithTheFocusedWindow)
{
    const struct {
        const char* pressed;
        const char* received;
    } cases[] = {
        {"ctrl+F9", "Ctrl+F9"},
        {"alt+F10", "Alt+F10"},
        {"shift+F7", "Shift+F7"},
    };
    claim();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        ASSERT_TRUE(press({c.pressed}));
        ASSERT_TRUE(arrives([&] { return focusedKeys.keys.contains(c.received); }));
    }
    EXPECT_EQ(calls, QStringList{});
}

TEST_F(X11HotKeysTest, ReleaseGivesEveryKeyBackInEveryLockState)
{
    OtherXClient other;
    ASSERT_TRUE(other.connected());
    claim();
    ASSERT_FALSE(other.grabKey(XK_F9, 0)) << "the claim should hold F9";
    hotKeys->release();

    ASSERT_TRUE(press({"F9"}));
    ASSERT_TRUE(arrives([this] { return focusedKeys.keys.contains("F9"); }));
    EXPECT_EQ(calls, QStringList{});
    for (xcb_keysym_t keysym : {XK_F9, XK_F10, XK_F7, XK_F8}) {
        for (uint16_t locks : std::initializer_list<uint16_t>{0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                                              XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK})
            EXPECT_TRUE(other.grabKey(keysym, locks)) << "keysym " << keysym << ", locks " << locks;
    }
}

TEST_F(X11HotKeysTest, KeyHeldByAnotherProgramIsNamedOnStderrAndReturnedAndTheOthersStillWork)
{
    OtherXClient holder;
    ASSERT_TRUE(holder.connected());
    ASSERT_TRUE(holder.grabKey(XK_F9, 0));
    ASSERT_TRUE(holder.focusOwnWindow());

    StderrCapture errors;
    EXPECT_EQ(claim(), std::vector<HotKey>{HotKey::F9});
    const QString text = errors.text();
    EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
    EXPECT_EQ(linesNaming(text, "F9"), 1) << text.toStdString();
    const QStringList others{"F10", "F7", "F8"};
    for (const QString& key : others)
        EXPECT_EQ(linesNaming(text, key), 0) << text.toStdString();

    // F9 reaches the holder's grab, and with Num Lock on its focused window: a key held in one lock state is
    // given up in all of them.
    ASSERT_TRUE(press({"F9"}));
    ASSERT_TRUE(arrives([&] { return holder.keysPressed().count("F9") == 1; }));
    {
        LocksOn numLock({"Num_Lock"});
        ASSERT_TRUE(press({"F9"}));
        ASSERT_TRUE(arrives([&] { return holder.keysPressed().count("F9") == 2; }));
    }
    for (const QString& key : others) {
        ASSERT_TRUE(press({key}));
        ASSERT_TRUE(arrives([&] { return calls.contains(key); })) << key.toStdString();
    }
    EXPECT_EQ(calls, others);
}

}  // namespace

// A desktop's own binding (openbox sends the window to another desktop on Alt+Shift+Left) is a grab of
// another client: the probe finds it, in any lock state, and leaves the key as it found it.
TEST_F(X11HotKeysTest, AKeyAnotherProgramGrabbedIsFoundAndAFreeOneIsLeftFree)
{
    OtherXClient desktop;
    ASSERT_TRUE(desktop.connected());
    ASSERT_TRUE(desktop.grabKey(XK_Left, XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT));
    ASSERT_TRUE(desktop.grabKey(XK_Next, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2));  // with Num Lock only
    struct Case {
        QKeyCombination key;
        bool held;
    };
    const Case cases[] = {
        {Qt::ALT | Qt::SHIFT | Qt::Key_Left, true},
        {Qt::CTRL | Qt::Key_PageDown, true},
        {Qt::ALT | Qt::Key_Left, false},
        {Qt::ALT | Qt::Key_Up, false},
        {Qt::CTRL | Qt::Key_P, false},
        {Qt::META | Qt::SHIFT | Qt::Key_Left, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        EXPECT_EQ(hotKeys->heldElsewhere(c.key), c.held);
    }
    // Probed twice, still free: the first probe gave its grab back.
    EXPECT_FALSE(hotKeys->heldElsewhere(Qt::ALT | Qt::Key_Up));
    OtherXClient later;
    ASSERT_TRUE(later.connected());
    EXPECT_TRUE(later.grabKey(XK_Up, XCB_MOD_MASK_1));
}
