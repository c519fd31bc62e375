/*
 * An absent serial number leads to the kit's own DongleOpen, whose null handle becomes NoDongle.
 */
#include "device/DongleKit.h"


namespace pendrel {

DongleOpening DongleKit::OpenDongle(const std::optional<std::string>& serial)
{
    // Even an empty string counts as a serial number here.
    if (serial) return {nullptr, OpenProblem::CannotChoose, {}};
    DongleHandle handle = DongleOpen();
    return {handle, handle ? OpenProblem::None : OpenProblem::NoDongle, {}};
}

}  // namespace pendrel
