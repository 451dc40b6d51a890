// Closing the window while a cue is typed and not committed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>

#include "EditingFixture.h"

namespace {

// One row of the table: the caption of the button to press, whether the end is marked first, and
// what must hold afterwards. closes and committed are separate because giving the cue up closes
// the window without writing it.
struct CloseCase {
    const char* answer;
    bool endMarked;
    bool closes;
    bool committed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CloseCase; failures then name the answer instead of dumping the struct's bytes.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.answer << (c.endMarked ? "" : ", no end mark");
}

class ClosingTest : public EditingFixture, public ::testing::WithParamInterface<CloseCase> {};

// A cue typed and not committed is not lost to a close: it is committed, given up, or the window stays.
TEST_P(ClosingTest, ATypedCueAsksWhatBecomesOfIt)
{
    const CloseCase& c = GetParam();
    openVideo();
    form.StartTimeButton->click();
    if (c.endMarked) {
        player.position = 2;
        player.positionString = QStringLiteral("00:02");
        form.EndTimeButton->click();
    }
    form.InputEdit->setText(QStringLiteral(u"一"));
    {
        QStringList captions;
        MessageBoxAnswerer answerer([&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == QString::fromUtf8(c.answer))
                    b->click();
            }
        });
        // The answerer has to exist before this call, since the question is asked and answered
        // while close() is still running.
        form.close();
        EXPECT_EQ(answerer.texts.size(), 1);
        // Without an end mark the cue has no end time to write, so the commit button must not be
        // offered.
        EXPECT_EQ(captions.contains(QStringLiteral(u"提交这一句")), c.endMarked)
            << captions.join(u',').toStdString();
    }
    EXPECT_EQ(form.isVisible(), !c.closes);
    EXPECT_EQ(player.released, c.closes);
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")),
              c.committed ? QByteArray("1\r\n00:00:00,001 --> 00:00:02,000\r\n\xE4\xB8\x80\r\n\r\n")
                          : QByteArray("<missing>"));
    if (!c.closes) {
        EXPECT_EQ(form.InputEdit->text(), QStringLiteral(u"一"));
        // Escape stays too.
        MessageBoxAnswerer escape([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        // The first answerer went out of scope above, so this second question meets the Escape
        // handler alone.
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(escape.texts.size(), 1);
    }
}

// Committing without an end mark has no row, because that button is absent then.
INSTANTIATE_TEST_SUITE_P(Answers, ClosingTest,
                         ::testing::Values(CloseCase{"取消", true, false, false},
                                           CloseCase{"提交这一句", true, true, true},
                                           CloseCase{"不提交，退出", true, true, false},
                                           CloseCase{"不提交，退出", false, true, false},
                                           CloseCase{"取消", false, false, false}));

}  // namespace
