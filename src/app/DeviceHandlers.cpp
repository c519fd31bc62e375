// Connect, Write and Read: the dialog's commands that talk to the dongle.

#include "app/PendrelProgrammerDlg.h"

namespace pendrel {

void CPendrelProgrammerDlg::OnConnect() {}
void CPendrelProgrammerDlg::OnWrite() {}
void CPendrelProgrammerDlg::OnRead() {}
void CPendrelProgrammerDlg::CloseDongle() {}

}  // namespace pendrel
