// A library planted in a program's folder under a name that the program loads by name only.

extern "C" __declspec(dllexport) int PendrelPlanted() { return 42; }
