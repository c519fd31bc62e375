#pragma once
// The application object: starts the one main dialog, runs it modally until it ends, and ends
// the program. Nothing outlives the dialog.

#include "app/DialogHost.h"
#include "app/PendrelProgrammerDlg.h"
#include "device/DongleKit.h"

namespace pendrel {

// What runs the dialog modally: the Qt view, or a test.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual DialogHost& Host() = 0;
    // Shows the dialog (after OnInitDialog) and returns its result once it has ended.
    virtual int RunModal(CPendrelProgrammerDlg& dialog) = 0;
};

class CPendrelProgrammerApp {
public:
    CPendrelProgrammerApp(ModalRunner& runner, DongleKit& kit, SystemServices system)
        : runner_(runner), kit_(kit), system_(std::move(system))
    {
    }

    // Runs the main dialog; returns false, as the program ends when the dialog does.
    bool InitInstance();

private:
    ModalRunner& runner_;
    DongleKit& kit_;
    SystemServices system_;
};

}  // namespace pendrel
