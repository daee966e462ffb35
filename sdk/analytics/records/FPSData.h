#pragma once

namespace blush {

class Fields;

// The log_data of a frame-rate report.
class FPSData {
public:
    double fps = 0.0;

    void Reflect(Fields& fields);
};

}  // namespace blush
