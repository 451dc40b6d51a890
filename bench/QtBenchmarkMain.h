#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>
#include <functional>

// Runs the benchmarks inside a QApplication on the offscreen platform (nothing here needs a
// display: the video widget paints in software), then `teardown` before the application goes.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& teardown = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // mpv refuses to start under locales whose decimal separator is not a full stop.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (teardown)
        teardown();
    benchmark::Shutdown();
    return 0;
}
