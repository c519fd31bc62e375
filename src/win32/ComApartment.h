#pragma once
// COM on the window's thread, entered when first needed: the file dialogs, the user guide and the
// About box's link run shell extensions, which want a single-threaded apartment, and the controls'
// names for screen readers come through a COM service. Entering it at start would load COM's
// libraries before the first window shows.

namespace pendrel::win32 {

class ComApartment {
public:
    ComApartment() = default;
    // Leaves the apartment if Enter entered it. Destroy it on the thread that entered it.
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Enters a single-threaded apartment on the calling thread, once; later calls do nothing. A
    // thread already in an apartment keeps it (the calls that need COM still work).
    void Enter();

private:
    bool tried_ = false;
    bool entered_ = false;
};

}  // namespace pendrel::win32
