// Save Config and Open Config: the dialog's commands that move both panels to and from a file.

#include "app/PendrelProgrammerDlg.h"

namespace pendrel {

void CPendrelProgrammerDlg::OnSaveConfig() {}
void CPendrelProgrammerDlg::OnOpenConfig() {}

}  // namespace pendrel
