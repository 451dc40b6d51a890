// The timeline strip in the main window, fed by real commits with the fake player: what it draws
// against the committed cues, what a click and the wheel seek to, and that it paints only on change.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QWheelEvent>
#include <cmath>
#include <set>

#include "WindowFixture.h"
#include "app/TimelineStrip.h"
#include "audio/AudioAnalysis.h"
#include "subtitles/DocumentPair.h"

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// An analysis whose envelope and speech the test sets, read as far as the test says.
class FakeAnalysis : public AudioAnalysis {
public:
    std::vector<EnvelopeFrame> envelope;
    std::vector<SpeechSegment> stretches;
    int done = 0;
    bool reading = true;
    mutable int judgings = 0;  // calls of speech()

    // Frames at this level, in dB, from fromMs to toMs.
    void sound(int fromMs, int toMs, double db)
    {
        const auto level = int16_t(db * 100);
        for (int i = fromMs / EnvelopeFrameMs; i < toMs / EnvelopeFrameMs; ++i)
            envelope[size_t(i)] = {level, level, level};
    }

    bool running() const override { return reading; }
    EnvelopeState state() const override
    {
        return reading ? EnvelopeState::Reading : EnvelopeState::Complete;
    }
    QString reason() const override { return {}; }
    int durationMs() const override { return int(envelope.size()) * EnvelopeFrameMs; }
    int framesDone() const override { return done; }
    std::vector<EnvelopeFrame> frames(int first, int count) const override
    {
        first = std::clamp(first, 0, done);
        return {envelope.begin() + first, envelope.begin() + std::min(done, first + std::min(count, done))};
    }
    std::vector<SpeechSegment> speech(int fromMs, int toMs) const override
    {
        ++judgings;
        std::vector<SpeechSegment> found;
        for (const SpeechSegment& stretch : stretches)
            if (stretch.endMs <= done * EnvelopeFrameMs && stretch.endMs > fromMs && stretch.startMs < toMs)
                found.push_back(stretch);
        return found;
    }
    std::optional<int> speechStartNear(int) const override { return std::nullopt; }
    std::optional<int> speechEndNear(int) const override { return std::nullopt; }
};

// Shows the analysis in the strip while it lives.
class AudioShown {
public:
    AudioShown(TimelineStrip* strip, const AudioAnalysis& audio) : m_strip(strip)
    {
        strip->setAudio([&audio] { return &audio; });
    }
    ~AudioShown()
    {
        m_strip->setAudio([] { return nullptr; });
    }

private:
    TimelineStrip* m_strip;
};

class TimelineStripTest : public WindowFixture {
protected:
    struct Range {
        double start;
        double end;
    };

    TimelineStrip* strip() { return form.findChild<TimelineStrip*>(); }

    // F9 at start, F10 at end, the text, Enter.
    void commit(Range cue, const QString& text)
    {
        at(cue.start, qPrintable(positionText(cue.start)));
        form.StartTimeButton->click();
        at(cue.end, qPrintable(positionText(cue.end)));
        form.EndTimeButton->click();
        type(text);
        pressEnter();
    }

    static QString positionText(double seconds)
    {
        const int whole = int(seconds);
        return QStringLiteral("%1:%2")
            .arg(whole / 60, 2, 10, QChar(u'0'))
            .arg(whole % 60, 2, 10, QChar(u'0'));
    }

    // The strip's scale: its width spans 20 s, the position on the column in the middle.
    double pixelsPerSecond() { return strip()->width() / 20.0; }
    double column(double seconds, double position)
    {
        const double centre = std::round(position * pixelsPerSecond()) / pixelsPerSecond();
        return strip()->width() / 2.0 + (seconds - centre) * pixelsPerSecond();
    }

    // Columns in which some pixel has the cue shade.
    static std::vector<bool> shadedColumns(const QImage& image)
    {
        std::vector<bool> shaded(image.width(), false);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                shaded[x] = shaded[x] || image.pixel(x, y) == TimelineStrip::CueShade;
        return shaded;
    }

    // The colours of the column just after the one holding the time, the position in the middle.
    std::set<QRgb> coloursAt(double seconds, double position)
    {
        const QImage image = strip()->grab().toImage();
        const int x = int(std::floor(column(seconds, position))) + 1;
        std::set<QRgb> in;
        for (int y = 0; y < image.height(); ++y)
            in.insert(image.pixel(x, y));
        return in;
    }

    // Each column at least one column away from a range's edges is shaded exactly when inside a range;
    // the columns of the lines drawn over everything are left out.
    void expectRanges(const std::vector<Range>& cues, double position, const std::vector<int>& lines)
    {
        const QImage image = strip()->grab().toImage();
        const std::vector<bool> shaded = shadedColumns(image);
        for (int x = 0; x < image.width(); ++x) {
            if (std::find(lines.begin(), lines.end(), x) != lines.end())
                continue;
            bool inside = false, nearEdge = false;
            for (const Range& cue : cues) {
                const double left = column(cue.start, position), right = column(cue.end, position);
                inside = inside || (x + 0.5 > left && x + 0.5 < right);
                nearEdge = nearEdge || std::abs(x + 0.5 - left) <= 1 || std::abs(x + 0.5 - right) <= 1;
            }
            if (!nearEdge) {
                EXPECT_EQ(shaded[x], inside) << "column " << x << " at " << position << " s";
            }
        }
    }
};

TEST_F(TimelineStripTest, ShowsTheCommittedCuesTheMarksAndThePlayheadWhereTheyAre)
{
    ASSERT_EQ(strip()->geometry(), QRect(32, 450, 355, 26));
    openVideo();
    const std::vector<Range> cues{{3.2, 4.5}, {5.0, 7.25}, {12.4, 13.0}, {30.0, 31.0}};
    for (int i = 0; i < int(cues.size()); ++i)
        commit(cues[i], QStringLiteral("cue %1").arg(i + 1));
    ASSERT_EQ(form.app().marks().CueCount, 4);

    // The next cue's start taken, the end not yet: the start mark shows, no end mark.
    const double markAt = 9.5;
    at(markAt, "00:09");
    form.StartTimeButton->click();
    const std::vector<Range>& committed = cues;
    for (double position : {markAt, 3.0, 21.0}) {
        at(position, "00:00");
        const int playhead = int(std::floor(column(position, position)));
        const int mark = int(std::floor(column(markAt, position)));
        expectRanges(committed, position, {playhead, mark});
        const QImage image = strip()->grab().toImage();
        EXPECT_EQ(image.pixel(playhead, 1), TimelineStrip::PlayheadColour) << position;
        if (mark >= 0 && mark < image.width() && mark != playhead) {
            EXPECT_EQ(image.pixel(mark, 1), TimelineStrip::StartMarkColour) << position;
        }
    }

    // Each range carries its number: light pixels in it.
    at(markAt, "00:09");
    const QImage image = strip()->grab().toImage();
    const int left = int(std::ceil(column(5.0, markAt))), right = int(std::floor(column(7.25, markAt)));
    int light = 0;
    for (int x = left; x < right; ++x)
        for (int y = 0; y < image.height(); ++y)
            light += qGray(image.pixel(x, y)) > 200;
    EXPECT_GT(light, 0);

    // An edited time line moves its range.
    SubtitleDocument& plain = form.app().documents().plain();
    const qsizetype timeLine = plain.lines().indexOf(QStringLiteral("00:00:05,000 --> 00:00:07,250"));
    ASSERT_GE(timeLine, 0) << plain.lines().join(u'|').toStdString();
    plain.setLine(timeLine, QStringLiteral("00:00:06,000 --> 00:00:08,500"));
    const std::vector<int> markColumn{int(std::floor(column(markAt, markAt)))};
    expectRanges({committed[0], {6.0, 8.5}, cues[2], cues[3]}, markAt, markColumn);
    // A whole new list shows only its own cues.
    plain.replaceText(QStringLiteral("1\r\n00:00:08,000 --> 00:00:09,000\r\nnew\r\n\r\n"));
    expectRanges({{8.0, 9.0}}, markAt, markColumn);
}

TEST_F(TimelineStripTest, DrawsTheEnvelopeBehindTheCuesItsSpeechApartAndHowFarTheAnalysisHasGot)
{
    FakeAnalysis audio;
    audio.envelope.assign(3000, EnvelopeFrame{-9000, -9000, -9000});  // 30 s, silent ...
    audio.sound(8000, 9500, -20);                                     // ... but for speech
    audio.sound(12000, 13000, -25);                                   // and a sound that is none
    audio.stretches = {{8000, 9500}};
    audio.done = 1100;  // read up to 11 s
    openVideo();
    const AudioShown shown(strip(), audio);
    commit({8.2, 9.0}, QStringLiteral("over the speech"));
    const double position = 10;
    at(position, "00:10");

    const auto colours = [&](double seconds) { return coloursAt(seconds, position); };
    // Where the progress along the top ends: the last column of its colour, -1 for none.
    const auto progressColumns = [&] {
        const QImage image = strip()->grab().toImage();
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            last = image.pixel(x, 0) == TimelineStrip::ProgressColour ? x : last;
        return last + 1;
    };
    EXPECT_TRUE(colours(8.5).contains(TimelineStrip::CueShade));  // the cue's range over the speech
    EXPECT_TRUE(colours(9.2).contains(TimelineStrip::SpeechColour));
    EXPECT_FALSE(colours(5).contains(TimelineStrip::SpeechColour));
    EXPECT_FALSE(colours(5).contains(TimelineStrip::SoundColour));
    // Not read yet: no envelope, the progress across the whole video along the top.
    EXPECT_FALSE(colours(12.5).contains(TimelineStrip::SoundColour));
    EXPECT_NEAR(progressColumns(), strip()->width() * 11.0 / 30, 1);

    // More read: the strip shows it.
    audio.done = 2000;
    strip()->follow();
    EXPECT_TRUE(colours(12.5).contains(TimelineStrip::SoundColour));
    EXPECT_FALSE(colours(12.5).contains(TimelineStrip::SpeechColour));
    EXPECT_NEAR(progressColumns(), strip()->width() * 20.0 / 30, 1);
    audio.done = 3000;
    audio.reading = false;
    strip()->follow();
    EXPECT_EQ(progressColumns(), 0);
    EXPECT_TRUE(colours(9.2).contains(TimelineStrip::SpeechColour));
    expectRanges({{8.2, 9.0}}, position, {int(std::floor(column(position, position)))});
}

TEST_F(TimelineStripTest, AClickSeeksToTheTimeUnderThePointerAndTheWheelByASecondANotch)
{
    openVideo();
    for (int x : {10, 177, 300}) {
        at(40, "00:40");
        QTest::mouseClick(strip(), Qt::LeftButton, {}, QPoint(x, 13));
        EXPECT_NEAR(player.position, 40 + (x + 0.5 - strip()->width() / 2.0) / pixelsPerSecond(),
                    1 / pixelsPerSecond())
            << x;
    }
    // Never before the start.
    at(2, "00:02");
    QTest::mouseClick(strip(), Qt::LeftButton, {}, QPoint(5, 13));
    EXPECT_EQ(player.position, 0);

    const auto turn = [this](int eighths) {
        QWheelEvent wheel(QPointF(100, 13), strip()->mapToGlobal(QPointF(100, 13)), {}, {0, eighths},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip(), &wheel);
    };
    at(40, "00:40");
    turn(120);
    EXPECT_DOUBLE_EQ(player.position, 41);
    turn(-240);
    EXPECT_DOUBLE_EQ(player.position, 39);
    turn(60);  // half a notch moves nothing yet; the other half makes the second
    EXPECT_DOUBLE_EQ(player.position, 39);
    turn(60);
    EXPECT_DOUBLE_EQ(player.position, 40);
}

TEST_F(TimelineStripTest, PaintsOnlyWhenWhatItShowsHasMoved)
{
    // An analysis that runs on past the stretch shown, by less than a column of its progress, changes
    // nothing.
    FakeAnalysis audio;
    audio.envelope.assign(600000, EnvelopeFrame{-2000, -2000, -2000});
    audio.done = 4000;
    const AudioShown shown(strip(), audio);
    openVideo();
    at(10, "00:10");
    strip()->follow();
    settle();
    PaintCounter counter(strip());
    for (int i = 0; i < 100; ++i) {
        audio.done += 1;
        strip()->follow();
        settle();
    }
    EXPECT_EQ(counter.paints, 0);
    // Less than a column: the same picture.
    at(10 + 0.2 / pixelsPerSecond(), "00:10");
    strip()->follow();
    settle();
    EXPECT_EQ(counter.paints, 0);
    at(11, "00:11");
    for (int i = 0; i < 3; ++i)
        strip()->follow();  // one paint however often it is asked before it paints
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, Deadline));
    settle();
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(TimelineStripTest, JudgesTheSpeechOnceForTheStretchAroundThePositionWhereverItIs)
{
    // Judging the speech costs the GUI thread a pass over a minute of frames: while playing it must not
    // run at every paint, near the start of the media and its end included.
    FakeAnalysis audio;
    audio.envelope.assign(60000, EnvelopeFrame{-2000, -2000, -2000});  // 600 s
    audio.done = int(audio.envelope.size());
    audio.reading = false;
    const AudioShown shown(strip(), audio);
    openVideo();
    for (const double from : {1.0, 100.0, 590.0}) {
        SCOPED_TRACE(from);
        at(from, qPrintable(positionText(from)));
        strip()->follow();
        settle();
        strip()->grab();  // the paint that judges the stretch around `from`, whenever the window's own comes
        const int before = audio.judgings;
        for (double position = from + 1; position < from + 10; ++position) {
            at(position, qPrintable(positionText(position)));
            strip()->follow();
            settle();
            strip()->grab();
        }
        EXPECT_EQ(audio.judgings, before);
    }
}

TEST_F(TimelineStripTest, JudgesTheSpeechAfreshForAnAnalysisShownAfterTheOneBeforeWasDropped)
{
    // The next video's analysis may be made where the dropped one lay: one object stands for both.
    FakeAnalysis audio;
    audio.envelope.assign(3000, EnvelopeFrame{-2000, -2000, -2000});  // 30 s of sound
    audio.done = int(audio.envelope.size());
    audio.reading = false;
    audio.stretches = {{8000, 9500}};
    openVideo();
    const double position = 10;
    at(position, "00:10");
    const auto speechAt = [&](double seconds) {
        return coloursAt(seconds, position).contains(TimelineStrip::SpeechColour);
    };
    {
        const AudioShown first(strip(), audio);
        EXPECT_TRUE(speechAt(9));
        EXPECT_FALSE(speechAt(12));
    }
    audio.stretches = {{11500, 13000}};
    const AudioShown next(strip(), audio);
    EXPECT_FALSE(speechAt(9));
    EXPECT_TRUE(speechAt(12));
}

}  // namespace
