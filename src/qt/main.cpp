// pendrel-programmer: the programmer on a real dongle through hidapi. It takes no options.

#include <QApplication>

#include "device/kits/hid/HidapiLibrary.h"
#include "qt/RunProgrammer.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    pendrel::qt::SetUpApplication();
    const auto kit = pendrel::MakeHidKit();
    return pendrel::qt::RunProgrammer(*kit);
}
