/*
 * Turns a key press into the time of its mark and keeps the two settings behind that as text in
 * the style store.
 */
#include "capture/MarkPlacement.h"

#include <algorithm>

#include "style/StyleStore.h"

long double PlaceMark(long double press, long double reaction, long double floor)
{
    // With reaction 0.3 and floor 10, a press at 10.2 gives 10 and one at 9.8 gives 9.8: the inner
    // min keeps the floor from pushing a mark past its press.
    return std::max(press - reaction, std::min(press, floor));
}

long double SnapMark(long double press, long double reaction, long double floor,
                     std::optional<long double> boundary)
{
    // Only the floor is checked, so a boundary later than the press is taken too.
    return boundary && *boundary >= floor ? *boundary : PlaceMark(press, reaction, floor);
}

namespace {
int bounded(int milliseconds)
{
    return std::clamp(milliseconds, 0, MaxReactionTime);
}
}  // namespace

int ReadReactionTime(const StyleStore& store)
{
    bool ok = false;
    const int milliseconds = store.ReadStyleValue(ReactionTimeName).trimmed().toInt(&ok);
    // A stored "900" reads as 500 and "-50" as 0.
    return ok ? bounded(milliseconds) : 0;
}

void WriteReactionTime(const StyleStore& store, int milliseconds)
{
    store.WriteStyleValue(ReactionTimeName, QString::number(bounded(milliseconds)));
}

bool ReadSnapToSpeech(const StyleStore& store)
{
    return store.ReadStyleValue(SnapToSpeechName).trimmed() == u'1';
}

void WriteSnapToSpeech(const StyleStore& store, bool on)
{
    store.WriteStyleValue(SnapToSpeechName, on ? QStringLiteral("1") : QStringLiteral("0"));
}
