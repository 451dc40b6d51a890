#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // mpv refuses to start under locales whose decimal separator is not a full stop.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
