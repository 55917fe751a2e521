#pragma once
// A busy hook that counts how often a long task began and ended.
#include "base/BusyHook.h"

class TCountingBusyHook : public TBusyHook {
public:
    int Begun = 0, Ended = 0;
    void BeginBusy() override { ++Begun; }
    void BusyProgress(int) override {}
    void EndBusy() override { ++Ended; }
};
