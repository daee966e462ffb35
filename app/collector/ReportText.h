#pragma once

#include <string>

#include "app/collector/ReportFigures.h"

namespace blush::collector {

// The report as text: one section per figure, tables in aligned columns (docs/collector.md).
std::string ReportText(const ReportFigures& report);

// A figure as it is shown: rounded as ReportFigures::Rounded, in its shortest form ("12.3", "2").
std::string FigureText(double value);

}  // namespace blush::collector
