#pragma once

#include <string>

#include "app/collector/ReportFigures.h"

namespace blush::collector {

// The report as one JSON object, indented by two spaces (docs/collector.md gives its shape).
std::string ReportJson(const ReportFigures& report);

}  // namespace blush::collector
