#pragma once

#include <string>

namespace blush {

class Fields;

// The log_data of an error report: the logged line and its stack trace.
class LogData {
public:
    std::string log_string;
    std::string stack_trace;

    void Reflect(Fields& fields);
};

}  // namespace blush
