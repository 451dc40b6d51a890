#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class StyleStore;

// The timing rules of a delivery profile, as pure functions over cue times in milliseconds, the
// video's frame rate and its shot changes (the times in milliseconds at which a new shot's first
// frame shows, in order). Frames are counted at the video's own rate: a time belongs to the frame
// nearest to it.

struct TimingProfile {
    const char* name;           // as stored under TimingProfileName
    const char* label;          // the menu's entry
    double minDurationSeconds;  // counted in whole frames at the video's rate
    int maxDurationMs;
    int minGapFrames;
    int closeGapUpToFrames;  // a gap above minGapFrames and up to this is closed to minGapFrames
    int shotSnapFrames;      // an in- or out-time this close to a shot change goes to it
    int outBeforeShotFrames;
    double maxCharsPerSecond;
    bool halfWidthCountsHalf;
    int maxLineChars;
    int maxLines;
};

// The profiles the user can choose besides none; see the table in TimingRules.cpp for where each
// number comes from.
const std::vector<TimingProfile>& TimingProfiles();
// The profile of this name; null for "none" and for a name no profile has.
const TimingProfile* FindTimingProfile(const QString& name);

// The chosen profile is stored under this name: "none" (the default) or a profile's name.
inline const QString TimingProfileName = QStringLiteral("srtTimingProfile");
inline const QString NoTimingProfile = QStringLiteral("none");
// The stored profile; null for none, and for a name no profile has. Throws nothing.
const TimingProfile* ReadTimingProfile(const StyleStore& store);
// Stores the profile, none where null; a store that cannot be written throws Failure.
void WriteTimingProfile(const StyleStore& store, const TimingProfile* profile);

// The frame rate assumed where no video tells one.
inline constexpr double DefaultFrameRate = 24000.0 / 1001.0;

// The frame a time belongs to, and the time a frame starts, at this rate.
long long FrameAt(long long ms, double fps);
long long FrameStartMs(long long frame, double fps);

// The characters a reader reads in these lines, spaces and punctuation included, line breaks and
// style markup ({...} and <...>) not; with halfWidthCountsHalf a narrow character (Latin letters,
// digits, ASCII punctuation) counts half, as in the Chinese profiles.
double ReadingLength(const QString& line, bool halfWidthCountsHalf);
double CharactersPerSecond(const QStringList& lines, long long durationMs, bool halfWidthCountsHalf);

// Where an in-time moves: onto the nearest shot change within the profile's reach, unless that lies
// before floorMs (the previous cue's end); else it stays.
long long SnapInToShot(const TimingProfile& profile, long long inMs, long long floorMs, double fps,
                       const std::vector<long long>& shots);
// Where an out-time moves: to the profile's frames before the nearest shot change within reach (or
// on it), unless that is not after inMs; else it stays.
long long SnapOutToShot(const TimingProfile& profile, long long outMs, long long inMs, double fps,
                        const std::vector<long long>& shots);
// The end the previous cue takes so that the gap to a cue starting at nextStartMs is closed to the
// profile's minimum; none where the gap is not one to close.
std::optional<long long> ClosedGapEnd(const TimingProfile& profile, long long previousEndMs,
                                      long long nextStartMs, double fps);

// How one cue reads against the profile's limits: what is shown beside the cue box while it is typed,
// and what the check says of its length and reading speed.
struct CueReading {
    double charsPerSecond = 0;
    double longestLine = 0;  // the reading length of its longest line
    long long durationMs = 0;
    long long frames = 0;     // on screen, at the video's rate
    long long minFrames = 0;  // the profile's minimum, in whole frames at that rate
    bool tooFast = false;
    bool lineTooLong = false;
    bool tooShort = false;
    bool tooLong = false;
};
CueReading ReadCue(const TimingProfile& profile, const QStringList& lines, long long startMs, long long endMs,
                   double fps);

struct TimedCue {
    int number;  // as the file names it
    long long startMs;
    long long endMs;
    QStringList lines;
};

// One rule a cue breaks: the rule's name and what is wrong, in the program's language.
struct TimingFinding {
    int cue;
    QString rule;
    QString detail;

    bool operator==(const TimingFinding&) const = default;
};

// Every rule of the profile that each cue breaks, in cue order, the cues taken in the order given.
std::vector<TimingFinding> CheckTiming(const TimingProfile& profile, const std::vector<TimedCue>& cues,
                                       double fps, const std::vector<long long>& shots);
// "cue N: rule: detail", as --check prints it.
QString FindingLine(const TimingFinding& finding);
