#pragma once
// Which unit system each kind of quantity is shown in: part of what a view shows, like its colours,
// so that the window and every job that draws take it from the same settings and hand it down.
#include <cstdint>

enum class TUnitKind : uint8_t { Size, Pressure, Flow, Weight, Velocity };

struct TDisplayUnits {
    bool Size = true, Pressure = true, Flow = true, Weight = true, Velocity = true; // true = metric

    // The five flags in that order.
    void SetDisplayUnits(bool size, bool pressure, bool flow, bool weight, bool velocity) {
        Size = size;
        Pressure = pressure;
        Flow = flow;
        Weight = weight;
        Velocity = velocity;
    }
    // All five metric, or all five imperial: the one option the viewer offers.
    static TDisplayUnits All(bool metric) {
        TDisplayUnits u;
        u.SetDisplayUnits(metric, metric, metric, metric, metric);
        return u;
    }
    bool IsMetric(TUnitKind kind) const {
        switch (kind) {
        case TUnitKind::Size:
            return Size;
        case TUnitKind::Pressure:
            return Pressure;
        case TUnitKind::Flow:
            return Flow;
        case TUnitKind::Weight:
            return Weight;
        case TUnitKind::Velocity:
            return Velocity;
        }
        return true;
    }
    friend bool operator==(const TDisplayUnits&, const TDisplayUnits&) = default;
};
