#include "app/PendrelProgrammerApp.h"

namespace pendrel {

bool CPendrelProgrammerApp::InitInstance()
{
    CPendrelProgrammerDlg dialog(runner_.Host(), kit_, system_);
    (void)runner_.RunModal(dialog);  // the result is not used: every end ends the program
    return false;
}

}  // namespace pendrel
