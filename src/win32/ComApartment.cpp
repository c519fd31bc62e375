#include "win32/ComApartment.h"

#include <objbase.h>

namespace pendrel::win32 {

ComApartment::~ComApartment()
{
    if (entered_) ::CoUninitialize();
}

void ComApartment::Enter()
{
    if (tried_) return;
    tried_ = true;
    // S_FALSE (already in this apartment) counts too and is balanced like S_OK.
    entered_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

}  // namespace pendrel::win32
