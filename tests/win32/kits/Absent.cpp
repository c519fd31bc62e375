// A library that the tests build but never put where a program looks: a kit library that needs it
// cannot be loaded.

extern "C" __declspec(dllexport) int PendrelAbsentCall() { return 0; }
