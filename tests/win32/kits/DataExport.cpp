// The data that a test kit library exports where the write call belongs.

extern "C" const unsigned char PendrelWriteTable[16] = {0xC3};
