#pragma once
// The report windows' panel layout lives with the window kit
// (shell/ReportPanels.h), where the tax-invoice registers of the slips share it.
#include "shell/ReportPanels.h"

namespace reports {

using shell::ResizeReportPanels;

}  // namespace reports
