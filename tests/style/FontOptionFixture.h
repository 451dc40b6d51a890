#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ErrorBox.h"
#include "app/FontOptionUnit.h"
#include "capture/CaptureSession.h"
#include "style/CurrentStyle.h"
#include "style/StyleStore.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"
#include "support/QtPrint.h"

// The font settings dialog over a temporary settings file and subtitle folder, its store set up
// as at the main window's first show.
class FontOptionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetVideoNames(names, dir.filePath(QStringLiteral("talk.mp4")));
        names.SubtitlePath = FormattedSubtitlePath(names);
        startUp();
        style.setDefaultPair();
    }

    // What the main window's first show does with the style.
    void startUp() { style.StyleStartup(docs.cues().firstCueFormattedLine(), store); }

    // Shows the dialog, lets the test act on it once it is up (and no message box is open),
    // and makes sure it is closed afterwards.
    template <typename F>
    void withDialog(F act)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (!form.isVisible() || QApplication::activeModalWidget() != &form)
                return;
            poll.stop();
            act();
            if (form.isVisible())
                form.close();
        });
        poll.start(5);
        form.exec();
    }

    void commit(int n, const QString& text)
    {
        docs.AppendCueBlock(n, QStringLiteral("00:00:0%1,000").arg(n), QStringLiteral("00:00:0%1,500").arg(n),
                            text, style.pair(), style.CustomStyleActive());
    }

    void chooseCustom()
    {
        QTest::mouseClick(form.CheckBoxDefault, Qt::LeftButton);
        ASSERT_FALSE(form.CheckBoxDefault->isChecked());
    }

    QString value(const char* name) const { return store.ReadStyleValue(QString::fromLatin1(name)); }
    QString configPath() const { return dir.filePath(QStringLiteral("config/Cuewright.conf")); }

    QTemporaryDir dir;
    StyleStore store{configPath()};
    SubtitleNames names;
    // The documents' and the dialog's errors in the standard error box, as the main window shows them.
    DocumentPair docs{names, [this](const QString& message) { ShowErrorBox(&form, message); }};
    CurrentStyle style;
    CaptureSession session;
    EditHistory history{docs, session, style};
    TFontOptionForm form{
        style,  store, docs, history, [this](const QString& message) { ShowErrorBox(&form, message); },
        nullptr};
};
