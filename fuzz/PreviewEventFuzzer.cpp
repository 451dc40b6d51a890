// The event text the preview hands the renderer, from arbitrary cue lines: whatever they ask for,
// every size, scale, border, blur, shear, drawing point and acceleration read from it the way the
// renderer reads numbers stays within the preview's bounds, and bounding again changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "style/AssBounds.h"
#include "style/AssScript.h"

namespace {

using namespace AssLimits;

struct Limit {
    const char* name;
    double low;
    double high;
};
const Limit Limits[] = {
    {"fs", 0, FontSize},        {"fscx", 0, Scale},
    {"fscy", 0, Scale},         {"fsp", -Spacing, Spacing},
    {"bord", 0, Border},        {"xbord", 0, Border},
    {"ybord", 0, Border},       {"shad", -Shadow, Shadow},
    {"xshad", -Shadow, Shadow}, {"yshad", -Shadow, Shadow},
    {"blur", 0, Blur},          {"be", 0, Blur},
    {"fax", -Shear, Shear},     {"fay", -Shear, Shear},
    {"p", 0, DrawingLevel},     {"pbo", -DrawingExtent, DrawingExtent},
};

// A decimal number as the renderer reads one: sign, digits, fraction, exponent (no hexadecimal,
// infinity or NaN), converted by the C library.
double readValue(const std::string& s, size_t at, size_t& end)
{
    const auto digits = [&](size_t i) {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i;
    };
    size_t i = at < s.size() && (s[at] == '+' || s[at] == '-') ? at + 1 : at;
    const size_t whole = digits(i);
    size_t fraction = whole;
    if (whole < s.size() && s[whole] == '.')
        fraction = digits(whole + 1);
    if (whole == i && fraction <= whole + 1) {
        end = at;
        return 0;
    }
    end = fraction;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t e = end + 1 < s.size() && (s[end + 1] == '+' || s[end + 1] == '-') ? end + 2 : end + 1;
        if (digits(e) > e)
            end = digits(e);
    }
    return std::strtod(s.substr(at, end - at).c_str(), nullptr);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void checkBlock(const std::string& block, double& drawingScale)
{
    for (size_t i = block.find('\\'); i != std::string::npos; i = block.find('\\', i + 1)) {
        size_t end = i + 1;
        while (end < block.size() && isLetter(block[end]))
            ++end;
        const std::string name = block.substr(i + 1, end - i - 1);
        // The renderer takes a tag by the start of its name: "\\pe9" is a drawing level without a number.
        if (name.size() > 1 && name[0] == 'p' && name.rfind("pbo", 0) != 0 && name.rfind("pos", 0) != 0) {
            drawingScale = 0;
            continue;
        }
        if (end < block.size() && block[end] == '(')
            ++end;
        for (const Limit& limit : Limits) {
            if (name != limit.name)
                continue;
            // The renderer's number reader skips C white space; line breaks are gone by now.
            end = std::min(block.find_first_not_of(" \t\v\f", end), block.size());
            size_t after = end;
            const double value = readValue(block, end, after);
            if (after == end) {
                if (name == "p")
                    drawingScale = 0;  // no level: glyphs again
                break;                 // no number: the renderer takes its default
            }
            FUZZ_CHECK(!std::isnan(value) && value >= limit.low && value <= limit.high);
            if (name == "fs")
                FUZZ_CHECK(block[end] != '+' && block[end] != '-');
            // The last level set holds, its number rounded half away from zero.
            if (name == "p")
                drawingScale = std::round(value) >= 1 ? std::exp2(std::round(value) - 1) : 0;
        }
    }
}

void checkDrawing(const std::string& text, double scale)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'))
            continue;
        size_t end = i;
        const double value = readValue(text, i, end);
        if (end > i) {
            FUZZ_CHECK(std::abs(value) <= DrawingExtent * scale);
            i = end - 1;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    QStringList lines;
    while (input.remaining_bytes() > 0)
        lines << QString::fromUtf8(input.ConsumeRandomLengthString(400)).remove(u'\r').remove(u'\n');
    const QString event = AssEventText(lines);
    FUZZ_CHECK(event.size() <= MaxEventLength);
    FUZZ_CHECK(BoundedEventText(event) == event);

    const std::string utf8 = event.toStdString();
    double drawingScale = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t open = utf8.find('{', i);
        const size_t close = open == std::string::npos ? open : utf8.find('}', open + 1);
        const size_t textEnd = close == std::string::npos ? utf8.size() : open;
        if (drawingScale > 0)
            checkDrawing(utf8.substr(i, textEnd - i), drawingScale);
        if (close == std::string::npos)
            break;
        checkBlock(utf8.substr(open + 1, close - open - 1), drawingScale);
        i = close + 1;
    }
    return 0;
}
