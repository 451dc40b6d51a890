#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

#include "MessageBoxAnswerer.h"
#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/CaptureCycle.h"
#include "style/StyleStore.h"
#include "subtitles/CueListWidget.h"
#include "subtitles/DocumentPair.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

// What the file holds once the window's saves have landed.
inline QByteArray readBytes(TForm1& window, const QString& path)
{
    window.app().documents().waitForSaves();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The main window with a fake player, shown, its timer stopped so each tick is the test's.
class EditingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.show();
        form.Timer1->stop();
        player.calls.clear();
    }

    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    void openVideo(const char* name = "talk.mp4")
    {
        writeBytes(file(name), QByteArray());
        form.app().opener().open(file(name));
    }

    // Both files hold what the documents hold.
    void expectFilesMatchDocuments()
    {
        EXPECT_EQ(readBytes(form, file("talk.srt")), form.app().documents().formatted().text().toUtf8());
        EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), form.app().documents().plain().text().toUtf8());
    }

    // F9 and F10 at these positions, the text typed; not committed.
    void typeCue(double start, const char* startString, double end, const char* endString,
                 const QString& text)
    {
        player.position = start;
        player.positionString = QString::fromLatin1(startString);
        form.WMHotKey(HotKey::F9);
        player.position = end;
        player.positionString = QString::fromLatin1(endString);
        form.WMHotKey(HotKey::F10);
        form.InputEdit->setText(text);
    }

    // F9 and F10 at these positions, the text typed, Enter.
    void commitCue(double start, const char* startString, double end, const char* endString,
                   const QString& text)
    {
        typeCue(start, startString, end, endString, text);
        QTest::keyClick(form.InputEdit, Qt::Key_Return);
    }

    CueListWidget* list() { return form.UserRichEdit; }
    QStringList plainLines() { return form.app().documents().plain().lines(); }
    QStringList formattedLines() { return form.app().documents().formatted().lines(); }

    // Puts the caret without a caret event, as a test's starting point.
    void placeCaret(int line, int column = -1)
    {
        const QTextBlock block = list()->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + (column < 0 ? block.length() - 1 : column));
        list()->setTextCursor(cursor);
    }

    // A click on a line of the list, where its text starts.
    void clickLine(int line)
    {
        const QRect rect = list()->cursorRect(QTextCursor(list()->document()->findBlockByNumber(line)));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(list(), k, modifiers);
    }

    // A key press and release carrying a text, the way a keyboard types a Chinese character.
    void typeText(const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(list(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(list(), &release);
    }

    // An input method's commit: no key event at all.
    void commitText(const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(list(), &commit);
    }

    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    TForm1 form{player, nullptr, nullptr, store};
};
