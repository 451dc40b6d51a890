/*
 * Presses the four keys in two top-level windows under a single claim, then once more after
 * release, comparing what the handler got with what reached the focused edit.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "KeyRecorder.h"
#include "app/hotkeys/FocusHotKeys.h"
#include "support/QtPrint.h"

namespace {

const QStringList AllNames{"F9", "F10", "F7", "F8"};

bool activate(QWidget& window, QLineEdit& edit)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    // Focus is set only after the window is active, because hasFocus() stays false in an inactive
    // one.
    edit.setFocus();
    return edit.hasFocus();
}

Qt::Key qtKey(const QString& name)
{
    return QKeySequence::fromString(name)[0].key();
}

// Where no system-wide grab exists, the keys act while any window of the program is active.
TEST(FocusHotKeysTest, KeysReachTheHandlerWhileAWindowOfTheProgramIsActiveAndNotAfterRelease)
{
    QWidget window;  // the claiming window
    QLineEdit windowEdit(&window);
    QLineEdit otherWindow;  // another top-level of the program, such as the font options
    FocusHotKeys hotKeys;
    QStringList calls;
    hotKeys.claim(&window, [&](HotKey key) { calls << HotKeyName(key); });

    for (QLineEdit* edit : {&windowEdit, &otherWindow}) {
        SCOPED_TRACE(edit == &otherWindow ? "other window active" : "claiming window active");
        // For windowEdit, window() is its parent; otherWindow has no parent, so it is its own
        // window.
        ASSERT_TRUE(activate(*edit->window(), *edit));
        KeyRecorder reached(edit);
        calls.clear();
        for (const QString& key : AllNames)
            QTest::keyClick(edit, qtKey(key));
        // Compares order and number too, so a key handled twice would fail.
        EXPECT_EQ(calls, AllNames);
        EXPECT_EQ(reached.keys, QStringList{});
    }

    // otherWindow is still active and focused from the loop's last pass, so it needs no new
    // activation.
    hotKeys.release();
    KeyRecorder reached(&otherWindow);
    calls.clear();
    for (const QString& key : AllNames)
        QTest::keyClick(&otherWindow, qtKey(key));
    EXPECT_EQ(calls, QStringList{});
    EXPECT_EQ(reached.keys, AllNames);
}

}  // namespace
